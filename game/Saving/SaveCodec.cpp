/*
 * Turns a tree of save values into a checked binary file and back, and into JSON text for reading.
 * A file is a 16-byte header (magic, version, reserved zero, payload length, checksum) followed by
 * one root value; each value is a tag byte and its data, with containers holding further values.
 * EncodeSave writes the payload first and fills in the header afterwards, while DecodeSave checks
 * the header completely before Decoder touches the payload. Encoder and Decoder must agree on
 * tags, field order and limits, so a change to one needs the same change in the other.
 */
#include "game/Saving/SaveCodec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/platform/Crc32.h"

namespace VantorGame::Saving {
namespace {

// These numbers are the bytes written to disk. Renumbering one would make existing saves read
// wrongly, so a new kind needs an unused number. A bool has no data of its own: its value is in
// the choice between two tags.
enum Tag : uint8_t {
    kNone = 0,
    kFalse = 1,
    kTrue = 2,
    kInt = 3,
    kFloat = 4,
    kString = 5,
    kRecord = 6,
    kArray = 7,
    kList = 8,
    kMap = 9,
    kEnumMap = 10,
};

// Four characters without a terminating zero, so each use has to pass the length 4.
constexpr char kMagic[4] = {'V', 'S', 'A', 'V'};

void PutU16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
    // Lowest byte first whatever the machine's own order: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte of 0x80 would otherwise widen
    // to 0xFFFFFF80 and set the bits of the bytes above it.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return v;
}
uint16_t GetU16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint16_t(uint8_t(p[1])) << 8)); }

class Encoder {
public:
    std::string out;
    std::string error;

    // Writes a 4-byte length and then the raw bytes, so a string may be empty or contain zeros.
    // The limit is the one the Decoder applies, which keeps the encoder from writing a string that
    // could not be loaded.
    bool String(const std::string& s) {
        if (s.size() > SaveLimits::kMaxStringBytes) {
            error = "a string of " + std::to_string(s.size()) + " bytes is over the 1 MiB limit";
            return false;
        }
        PutU32(out, uint32_t(s.size()));
        out += s;
        return true;
    }

    // Appends a value and, through recursion, its children. On false, `out` holds a half-written
    // tree and `error` the reason, so the caller must throw the bytes away. The root counts as
    // depth 1 here and in the Decoder, so both stop at the same level, which also bounds the
    // recursion.
    bool Value(const SaveValue& v, int depth) {
        if (depth > SaveLimits::kMaxDepth) {
            error = "the tree nests deeper than " + std::to_string(SaveLimits::kMaxDepth) + " levels";
            return false;
        }
        switch (v.kind()) {
            case SaveKind::None: out.push_back(char(kNone)); return true;
            case SaveKind::Bool: out.push_back(char(*v.GetBool() ? kTrue : kFalse)); return true;
            case SaveKind::Int:
                out.push_back(char(kInt));
                // The cast keeps the bit pattern, so -1 is written as FF FF FF FF and the
                // decoder's cast back gives -1 again.
                PutU32(out, uint32_t(*v.GetInt()));
                return true;
            case SaveKind::Float:
                out.push_back(char(kFloat));
                // Copies the bits instead of converting the number, so negative zero, infinities
                // and NaN have a stored form too.
                PutU32(out, std::bit_cast<uint32_t>(*v.GetFloat()));
                return true;
            case SaveKind::String: out.push_back(char(kString)); return String(*v.GetString());
            case SaveKind::Record: {
                out.push_back(char(kRecord));
                if (!String(v.TypeName())) return false;
                PutU32(out, uint32_t(v.RecordFields().size()));
                for (auto& [name, field] : v.RecordFields())
                    if (!String(name) || !Value(field, depth + 1)) return false;
                return true;
            }
            case SaveKind::Array:
            case SaveKind::List: {
                out.push_back(char(v.kind() == SaveKind::Array ? kArray : kList));
                PutU32(out, uint32_t(v.Elements().size()));
                for (auto& e : v.Elements())
                    if (!Value(e, depth + 1)) return false;
                return true;
            }
            case SaveKind::Map: {
                out.push_back(char(kMap));
                PutU32(out, uint32_t(v.MapEntries().size()));
                for (auto& [key, e] : v.MapEntries())
                    if (!String(key) || !Value(e, depth + 1)) return false;
                return true;
            }
            case SaveKind::EnumMap: {
                out.push_back(char(kEnumMap));
                if (!String(v.TypeName())) return false;
                PutU32(out, uint32_t(v.EnumMapEntries().size()));
                for (auto& [key, e] : v.EnumMapEntries()) {
                    PutU32(out, uint32_t(key));
                    if (!Value(e, depth + 1)) return false;
                }
                return true;
            }
        }
        error = "a value of unknown kind";
        return false;
    }
};

// Reads the payload front to back. Every count is checked against the bytes left before
// anything is reserved, so a lying count cannot allocate more than the file holds.
class Decoder {
public:
    explicit Decoder(std::string_view bytes, size_t base) : data(bytes), base(base) {}

    std::optional<SaveDecodeError> error;

    bool Fail(std::string message, size_t at) {
        // Keeps only the first failure, the one nearest the cause. Adding `base` turns a payload
        // position into a file position: payload byte 5 is reported as byte 21 when a header came
        // before it.
        if (!error) error = SaveDecodeError{std::move(message), base + at};
        return false;
    }
    size_t Left() const { return data.size() - pos; }

    bool Need(size_t n, const char* what) {
        // Comparing with what is left, not adding `n` to `pos`, cannot overflow. `pos` moves only
        // after this check has passed, so Left() never goes below zero.
        if (Left() >= n) return true;
        return Fail("the file ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                        std::to_string(Left()) + " left)",
                    pos);
    }
    bool U32(uint32_t& v, const char* what) {
        if (!Need(4, what)) return false;
        v = GetU32(data.data() + pos);
        pos += 4;
        return true;
    }
    bool Count(uint32_t& n, size_t minBytesEach, const char* what) {
        const size_t at = pos;
        if (!U32(n, what)) return false;
        // Multiplies in 64 bits so that a huge count cannot wrap around to a small one. With 5
        // bytes per entry and 499 bytes left, a count of 100 needs 500 and is refused.
        if (uint64_t(n) * minBytesEach > Left())
            return Fail("a count of " + std::to_string(n) + " " + what + " is more than the " +
                            std::to_string(Left()) + " bytes left can hold",
                        at);
        return true;
    }
    bool String(std::string& s, const char* what) {
        const size_t at = pos;
        uint32_t n = 0;
        if (!U32(n, what)) return false;
        if (n > SaveLimits::kMaxStringBytes)
            return Fail(std::string(what) + " of " + std::to_string(n) + " bytes is over the 1 MiB limit", at);
        if (!Need(n, what)) return false;
        s.assign(data.data() + pos, n);
        pos += n;
        return true;
    }

    // Reads one tag and its data, calling itself for children. `at` stays on the tag, so depth and
    // unknown-tag errors point to where the value starts. On false the caller must stop, since
    // `pos` may be in the middle of a value.
    bool Value(SaveValue& out, int depth) {
        const size_t at = pos;
        if (depth > SaveLimits::kMaxDepth)
            return Fail("values nest deeper than " + std::to_string(SaveLimits::kMaxDepth) + " levels", at);
        if (!Need(1, "a value tag")) return false;
        const uint8_t tag = uint8_t(data[pos++]);
        switch (tag) {
            case kNone: out = SaveValue(); return true;
            case kFalse: out = SaveValue(false); return true;
            case kTrue: out = SaveValue(true); return true;
            case kInt: {
                uint32_t v = 0;
                if (!U32(v, "an int32")) return false;
                out = SaveValue(int32_t(v));
                return true;
            }
            case kFloat: {
                uint32_t v = 0;
                if (!U32(v, "a float32")) return false;
                out = SaveValue(std::bit_cast<float>(v));
                return true;
            }
            case kString: {
                std::string s;
                if (!String(s, "a string")) return false;
                out = SaveValue(std::move(s));
                return true;
            }
            case kRecord: {
                std::string type;
                if (!String(type, "a record type name")) return false;
                uint32_t n = 0;
                // A field is at least a 4-byte name length and a 1-byte tag.
                if (!Count(n, 5, "record fields")) return false;
                SaveValue::Fields fields;
                fields.reserve(n);
                for (uint32_t i = 0; i < n; ++i) {
                    const size_t nameAt = pos;
                    std::string name;
                    if (!String(name, "a record field name")) return false;
                    // Fields are kept in a sequence in file order, which would accept a repeated
                    // name, so earlier names are searched by hand. The cost grows with the square
                    // of the field count.
                    for (auto& f : fields)
                        if (f.first == name) return Fail("record " + type + " repeats the field \"" + name + "\"", nameAt);
                    SaveValue v;
                    if (!Value(v, depth + 1)) return false;
                    fields.emplace_back(std::move(name), std::move(v));
                }
                out = SaveValue::Record(std::move(type), std::move(fields));
                return true;
            }
            case kArray:
            case kList: {
                uint32_t n = 0;
                if (!Count(n, 1, "elements")) return false;
                SaveValue::Items items;
                items.reserve(n);
                for (uint32_t i = 0; i < n; ++i) {
                    SaveValue v;
                    if (!Value(v, depth + 1)) return false;
                    items.push_back(std::move(v));
                }
                out = tag == kArray ? SaveValue::Array(std::move(items)) : SaveValue::List(std::move(items));
                return true;
            }
            case kMap: {
                uint32_t n = 0;
                // The smallest entry is a 4-byte key length for an empty key plus a 1-byte tag.
                if (!Count(n, 5, "map entries")) return false;
                SaveValue::Entries entries;
                for (uint32_t i = 0; i < n; ++i) {
                    const size_t keyAt = pos;
                    std::string key;
                    if (!String(key, "a map key")) return false;
                    SaveValue v;
                    if (!Value(v, depth + 1)) return false;
                    // The key may already have been moved from when the insertion is refused, so
                    // the message gives only its position.
                    if (!entries.emplace(std::move(key), std::move(v)).second)
                        return Fail("a map repeats a key", keyAt);
                }
                out = SaveValue::Map(std::move(entries));
                return true;
            }
            case kEnumMap: {
                std::string type;
                if (!String(type, "an enum type name")) return false;
                uint32_t n = 0;
                // Again 5 bytes at least, here a 4-byte key and a 1-byte tag.
                if (!Count(n, 5, "enum map entries")) return false;
                SaveValue::EnumEntries entries;
                for (uint32_t i = 0; i < n; ++i) {
                    const size_t keyAt = pos;
                    uint32_t key = 0;
                    if (!U32(key, "an enum key")) return false;
                    SaveValue v;
                    if (!Value(v, depth + 1)) return false;
                    if (!entries.emplace(int32_t(key), std::move(v)).second)
                        return Fail("enum map " + type + " repeats the key " + std::to_string(int32_t(key)), keyAt);
                }
                out = SaveValue::EnumMap(std::move(type), std::move(entries));
                return true;
            }
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", tag);
                return Fail(std::string("unknown value tag ") + hex, at);
            }
        }
    }

    SaveDecodeResult Run() {
        SaveDecodeResult r;
        // A complete root value must use up the payload; leftover bytes count as an error, not as
        // padding.
        if (Value(r.value, 1) && pos != data.size())
            Fail(std::to_string(data.size() - pos) + " bytes follow the root value", pos);
        r.error = error;
        // A failure deep in the tree may leave part of it built, so the caller gets an empty value
        // with the error instead.
        if (!r.ok()) r.value = SaveValue();
        return r;
    }

private:
    std::string_view data;
    size_t base;
    size_t pos = 0;
};

// For failures found before a Decoder exists. `at` is already a position in the file, so no base
// is added.
SaveDecodeResult Failed(std::string message, size_t at) {
    SaveDecodeResult r;
    r.error = SaveDecodeError{std::move(message), at};
    return r;
}

// Wraps each value in an object that names its kind, because plain JSON could not tell an int32
// from a float32 or an array from a list: the integer 5 becomes {"int32": 5}.
nlohmann::ordered_json ToJson(const SaveValue& v) {
    using J = nlohmann::ordered_json;
    switch (v.kind()) {
        case SaveKind::None: return J{{"none", nullptr}};
        case SaveKind::Bool: return J{{"bool", *v.GetBool()}};
        case SaveKind::Int: return J{{"int32", *v.GetInt()}};
        case SaveKind::Float: {
            float f = *v.GetFloat();
            // JSON has no NaN or infinities: name them.
            if (f != f) return J{{"float32", "nan"}};
            if (f == std::numeric_limits<float>::infinity()) return J{{"float32", "inf"}};
            if (f == -std::numeric_limits<float>::infinity()) return J{{"float32", "-inf"}};
            // Widening to double is exact, so the text shows the value really held: 0.1f appears
            // as 0.10000000149011612.
            return J{{"float32", double(f)}};
        }
        case SaveKind::String: return J{{"string", *v.GetString()}};
        case SaveKind::Record: {
            J fields = J::object();
            for (auto& [name, f] : v.RecordFields()) fields[name] = ToJson(f);
            return J{{"record", v.TypeName()}, {"fields", std::move(fields)}};
        }
        case SaveKind::Array:
        case SaveKind::List: {
            J items = J::array();
            for (auto& e : v.Elements()) items.push_back(ToJson(e));
            return J{{v.kind() == SaveKind::Array ? "array" : "list", std::move(items)}};
        }
        case SaveKind::Map: {
            J entries = J::object();
            for (auto& [key, e] : v.MapEntries()) entries[key] = ToJson(e);
            return J{{"map", std::move(entries)}};
        }
        case SaveKind::EnumMap: {
            J entries = J::object();
            // JSON object keys must be strings, so the enum number is written in decimal, with a
            // minus sign if negative.
            for (auto& [key, e] : v.EnumMapEntries()) entries[std::to_string(key)] = ToJson(e);
            return J{{"enumMap", v.TypeName()}, {"entries", std::move(entries)}};
        }
    }
    return nullptr;
}

}  // namespace

std::string SaveDecodeError::ToString() const { return message + " at byte " + std::to_string(offset); }

uint32_t Crc32(std::string_view bytes) { return engine::Crc32(bytes); }

std::optional<std::string> EncodeSave(const SaveValue& root, std::string* error) {
    Encoder enc;
    // Reserves the header's place so the payload can be appended straight behind it; length and
    // checksum are known only once the tree is written.
    enc.out.assign(SaveLimits::kHeaderSize, '\0');
    if (!enc.Value(root, 1)) {
        if (error) *error = enc.error;
        return std::nullopt;
    }
    const size_t payload = enc.out.size() - SaveLimits::kHeaderSize;
    // Tested before the length is narrowed to 32 bits below; at 16 MiB or less it fits.
    if (enc.out.size() > SaveLimits::kMaxFileSize) {
        if (error) *error = "the encoded save (" + std::to_string(enc.out.size()) + " bytes) is over the 16 MiB limit";
        return std::nullopt;
    }
    std::string header(kMagic, 4);
    PutU16(header, SaveLimits::kVersion);
    PutU16(header, 0);
    PutU32(header, uint32_t(payload));
    PutU32(header, Crc32(std::string_view(enc.out).substr(SaveLimits::kHeaderSize)));
    // The header built above is 4 + 2 + 2 + 4 + 4 = 16 bytes, exactly the space reserved, so the
    // payload does not move.
    enc.out.replace(0, SaveLimits::kHeaderSize, header);
    // `out` is a member, not a local variable, so without the move the whole buffer would be
    // copied.
    return std::move(enc.out);
}

SaveDecodeResult DecodeSave(std::string_view bytes) {
    if (bytes.size() > SaveLimits::kMaxFileSize)
        return Failed("the file is " + std::to_string(bytes.size()) + " bytes, over the 16 MiB limit", 0);
    // Has to come before the reads below, which take fixed positions up to byte 15 without
    // checking again.
    if (bytes.size() < SaveLimits::kHeaderSize)
        return Failed("the file is " + std::to_string(bytes.size()) + " bytes, shorter than the 16-byte header",
                      bytes.size());
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return Failed("not a save file (wrong magic)", 0);
    const uint16_t version = GetU16(bytes.data() + 4);
    // Tested before the remaining fields, so a file from a later format is reported as too new and
    // not as damaged.
    if (version > SaveLimits::kVersion)
        return Failed("format version " + std::to_string(version) + " is newer than this build reads (" +
                          std::to_string(SaveLimits::kVersion) + ")",
                      4);
    if (version == 0) return Failed("format version 0 does not exist", 4);
    if (GetU16(bytes.data() + 6) != 0) return Failed("reserved header bytes are not zero", 6);
    const uint32_t length = GetU32(bytes.data() + 8);
    const size_t actual = bytes.size() - SaveLimits::kHeaderSize;
    // Must match exactly, so a cut-off file or one with extra bytes is reported as a length
    // problem before any checksum is computed.
    if (length != actual)
        return Failed("the header promises " + std::to_string(length) + " payload bytes but the file holds " +
                          std::to_string(actual),
                      8);
    std::string_view payload = bytes.substr(SaveLimits::kHeaderSize);
    const uint32_t stored = GetU32(bytes.data() + 12);
    // Covers the payload only; the other header fields are each compared directly above.
    const uint32_t computed = Crc32(payload);
    if (stored != computed) {
        char text[80];
        std::snprintf(text, sizeof text, "checksum mismatch (stored %08x, computed %08x)", stored, computed);
        return Failed(text, 12);
    }
    return Decoder(payload, SaveLimits::kHeaderSize).Run();
}

// For a bare payload without header or checksum. Only size and structure are checked, and error
// offsets count from the start of the payload.
SaveDecodeResult DecodePayload(std::string_view payload) {
    if (payload.size() > SaveLimits::kMaxFileSize)
        return Failed("the payload is over the 16 MiB limit", 0);
    return Decoder(payload, 0).Run();
}

// Text for people to read: nothing here turns it back into a save. Characters outside ASCII are
// written as they are, not escaped, and a negative indent puts everything on one line.
std::string SaveToJson(const SaveValue& root, int indent) {
    // Strings are bytes from disk: invalid UTF-8 is shown replaced, never thrown on.
    return ToJson(root).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace VantorGame::Saving
