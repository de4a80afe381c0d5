#pragma once
// The save file's byte format: a closed, typed binary encoding of a SaveValue tree.
//
//   header (16 bytes, little-endian): "VSAV", format version (u16), reserved (u16, 0),
//   payload length (u32), CRC-32 of the payload (u32)
//   payload: one value, a tag byte followed by its body:
//     0 none | 1 false | 2 true | 3 int32 | 4 float32 (IEEE bits)
//     5 string (u32 length, UTF-8 bytes)
//     6 record (string type, u32 count, count x (string field, value))
//     7 array / 8 list (u32 count, count x value)
//     9 map (u32 count, count x (string key, value))
//    10 enum map (string enum type, u32 count, count x (int32 key, value))
//
// Nothing outside that set can be read back: the file never chooses a type. The decoder
// refuses, naming the byte offset, anything that breaks a limit below, so a hostile file
// costs at most its own size in memory and time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/Saving/SaveValue.h"

namespace VantorGame::Saving {

struct SaveLimits {
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMaxFileSize = 16u << 20;  // 16 MiB
    static constexpr size_t kMaxStringBytes = 1u << 20;  // 1 MiB
    static constexpr int kMaxDepth = 64;
};

/// Why bytes did not decode, and where.
struct SaveDecodeError {
    std::string message;
    size_t offset = 0;
    /// "<message> at byte <offset>".
    std::string ToString() const;
};

/// Outcome of a decode: the value, or the error.
struct SaveDecodeResult {
    SaveValue value;
    std::optional<SaveDecodeError> error;
    bool ok() const { return !error.has_value(); }
};

/// Header + payload. Fails (empty result, `error` filled) only when the tree breaks a
/// limit the decoder would refuse, so everything written reads back.
std::optional<std::string> EncodeSave(const SaveValue& root, std::string* error = nullptr);
/// Checks the header, length and checksum, then decodes the payload. Any root kind.
SaveDecodeResult DecodeSave(std::string_view bytes);
/// Decodes a bare payload (no header); offsets count from its first byte.
SaveDecodeResult DecodePayload(std::string_view payload);

/// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
uint32_t Crc32(std::string_view bytes);

/// The tree as JSON where every value names its kind: {"int32": 5}, {"float32": 0.5},
/// {"record": "T", "fields": {...}}, {"enumMap": "E", "entries": {"0": ...}}, ...
std::string SaveToJson(const SaveValue& root, int indent = 2);

}  // namespace VantorGame::Saving
