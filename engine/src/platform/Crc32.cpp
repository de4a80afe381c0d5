/*
 * Computes the common reflected CRC-32, as used by zlib and PNG, byte by byte from a table built
 * on first use.
 */
#include "engine/platform/Crc32.h"

#include <array>

namespace engine {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
    const auto& table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ uint8_t(ch)) & 0xFF] ^ (c >> 8);
    // Empty input gives 0, because this inversion cancels the starting value.
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
