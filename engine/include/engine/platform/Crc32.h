#pragma once
// CRC-32 (IEEE 802.3, reflected, as zlib computes it): the check sum of the save and
// replay files.
#include <cstdint>
#include <string_view>

namespace engine {

/// CRC-32 of `bytes`.
uint32_t Crc32(std::string_view bytes);

}  // namespace engine
