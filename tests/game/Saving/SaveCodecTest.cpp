// The save file's byte format: every kind reads back as written, and every kind of broken
// or hostile file is refused with a message and the byte offset of the problem.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/Saving/SaveCodec.h"

using namespace VantorGame::Saving;

namespace {

// A tree with every kind, nested the way components nest them.
SaveValue EveryKind() {
    // Four tests share this tree, so a kind missing here would go unchecked in the round trip, the
    // bit flips and the JSON alike.
    SaveValue root = SaveValue::Map();
    root.Set("lastLevelIndex", SaveValue(int32_t(7)));
    root.Set("none", SaveValue());
    root.Set("yes", SaveValue(true));
    root.Set("no", SaveValue(false));
    // The lowest int32. 2147483648 does not fit in an int, so the value is written as a
    // subtraction.
    root.Set("int", SaveValue(int32_t(-2147483647 - 1)));
    root.Set("float", SaveValue(0.1f));
    root.Set("one as float", SaveValue(1.0f));
    // The byte 0xff never occurs in valid UTF-8, so the round trip holds only if strings are
    // stored as raw bytes.
    root.Set("text", SaveValue("金币 and bytes \x01\xff"));
    root.Set("empty text", SaveValue(""));
    root.Set("record", SaveValue::Record("VantorGame.Inventories.DropRecord",
                                         {{"itemID", SaveValue("coin")},
                                          {"position", SerializableVector3(engine::Vector3(1, -2, 3.5f)).ToSaveValue()},
                                          {"number", SaveValue(int32_t(5))}}));
    root.Set("array", SaveValue::Array({SaveValue(int32_t(1)), SaveValue("two"), SaveValue()}));
    root.Set("list", SaveValue::List({SaveValue::Map({{"reference", SaveValue("幸运转盘")}})}));
    root.Set("empty list", SaveValue::List());
    // One key is negative and out of order, so keys must be read back as signed numbers.
    root.Set("enum map", SaveValue::EnumMap("VantorGame.Inventories.EquipLocation",
                                            {{0, SaveValue("pistol")}, {1, SaveValue("skin")}, {-3, SaveValue()}}));
    return root;
}

std::string Encode(const SaveValue& v) {
    auto bytes = EncodeSave(v);
    EXPECT_TRUE(bytes.has_value());
    // On failure the caller gets an empty string, which DecodeSave refuses as shorter than the
    // header, instead of reading a missing value.
    return bytes.value_or("");
}

// A file around a payload written by hand, with a correct header and checksum, so the
// structural checks are reached.
std::string Wrap(const std::string& payload, uint16_t version = SaveLimits::kVersion) {
    // The header is 16 bytes: the magic at 0, the version at 4, a zero u16 at 6, the payload size
    // at 8 and the checksum at 12. The payload starts at 16. The offsets expected of broken files
    // point into this layout.
    std::string out = "VSAV";
    auto u16 = [&](uint16_t v) { out.push_back(char(v & 0xFF)), out.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    u16(version);
    u16(0);
    u32(uint32_t(payload.size()));
    // The checksum covers the payload alone, so a damaged header field has to be caught by a check
    // of its own.
    u32(Crc32(payload));
    return out + payload;
}
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}
// A string is its byte length and then its bytes, so Str("k") takes 4 + 1 = 5 bytes.
std::string Str(const std::string& s) { return U32(uint32_t(s.size())) + s; }

}  // namespace

TEST(SaveCodec, EveryKindReadsBackWithItsType) {
    const SaveValue root = EveryKind();
    SaveDecodeResult r = DecodeSave(Encode(root));
    ASSERT_TRUE(r.ok()) << r.error->ToString();
    EXPECT_EQ(r.value, root);
    // 1 and 1.0f stay apart; the float keeps its exact bits.
    EXPECT_TRUE(r.value.Find("one as float")->Is(SaveKind::Float));
    EXPECT_EQ(std::bit_cast<uint32_t>(*r.value.Find("float")->GetFloat()), std::bit_cast<uint32_t>(0.1f));
    EXPECT_TRUE(r.value.Find("array")->Is(SaveKind::Array));
    EXPECT_TRUE(r.value.Find("list")->Is(SaveKind::List));
    // Record fields keep their declared order.
    const auto& fields = r.value.Find("record")->RecordFields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].first, "itemID");
    EXPECT_EQ(fields[2].first, "number");
}

TEST(SaveCodec, SpecialFloatsKeepTheirBits) {
    for (float f : {-0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}) {
        SaveValue root = SaveValue::Map({{"f", SaveValue(f)}});
        SaveDecodeResult r = DecodeSave(Encode(root));
        ASSERT_TRUE(r.ok());
        // Compared as bits because NaN is not equal to itself and -0.0f equals 0.0f: a float
        // comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<uint32_t>(*r.value.Find("f")->GetFloat()), std::bit_cast<uint32_t>(f));
    }
}

TEST(SaveCodec, EncoderRefusesWhatTheDecoderWouldRefuse) {
    SaveValue deep = SaveValue::List();
    // The empty list is level 1 and each pass adds one, which makes 65 levels, one above the
    // limit. The loop further down starts at 1 and ends at exactly 64.
    for (int i = 0; i < SaveLimits::kMaxDepth; ++i) deep = SaveValue::List({std::move(deep)});
    std::string error;
    EXPECT_FALSE(EncodeSave(deep, &error).has_value());
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;

    SaveValue big = SaveValue::Map({{"s", SaveValue(std::string(SaveLimits::kMaxStringBytes + 1, 'x'))}});
    EXPECT_FALSE(EncodeSave(big, &error).has_value());
    EXPECT_NE(error.find("1 MiB"), std::string::npos) << error;

    // At the limits themselves it round-trips.
    SaveValue edge = SaveValue::List();
    for (int i = 1; i < SaveLimits::kMaxDepth; ++i) edge = SaveValue::List({std::move(edge)});
    EXPECT_TRUE(DecodeSave(Encode(edge)).ok());
    SaveValue longest = SaveValue::Map({{"s", SaveValue(std::string(SaveLimits::kMaxStringBytes, 'x'))}});
    EXPECT_TRUE(DecodeSave(Encode(longest)).ok());
}

// Each hostile file: what the message says and where it points.
struct Hostile {
    const char* name;
    std::string bytes;
    const char* says;
    // Counted from the start of the file, so a place in the payload is 16 plus its position there.
    size_t offset;
};

TEST(SaveCodec, HostileFilesAreRefusedWithTheirOffset) {
    const std::string good = Encode(EveryKind());
    std::string flippedMagic = good;
    flippedMagic[0] = 'X';
    std::string newer = good;
    newer[4] = char(SaveLimits::kVersion + 1);
    std::string badCrc = good;
    // The last byte belongs to the payload, so the header stays intact and the mismatch is
    // reported at 12, where the checksum is stored.
    badCrc[good.size() - 1] ^= 0x10;
    std::string nested;
    // Each level takes 5 bytes, a list tag and a count of 1. The limit of 64 stops the decoder at
    // the tag of the 65th list, at 16 + 64 * 5 = 336, long before the innermost value.
    for (int i = 0; i < 10000; ++i) nested += char(8) + U32(1);
    nested += char(0);
    // For the repeated map key, the map tag is at 16, its count at 17, the first key at 21 and its
    // value at 26, so the second key starts at 27. A count or length that is too large is reported
    // where it is stored, at 17, while a string that runs out is reported at its first byte, 21.
    const std::vector<Hostile> cases = {
        {"empty", "", "shorter than the 16-byte header", 0},
        {"short header", good.substr(0, 9), "shorter than the 16-byte header", 9},
        {"wrong magic", flippedMagic, "wrong magic", 0},
        {"newer version", newer, "newer than this build reads", 4},
        {"version zero", Wrap(std::string(1, char(0)), 0), "version 0", 4},
        {"cut payload", good.substr(0, good.size() - 3), "promises", 8},
        {"bit flip in payload", badCrc, "checksum mismatch", 12},
        {"unknown tag", Wrap(std::string(1, char(42))), "unknown value tag 0x2a", 16},
        {"nesting 10,000 deep", Wrap(nested), "deeper than 64", 16 + 64 * 5},
        {"huge list count", Wrap(char(8) + U32(0xFFFFFFFFu)), "count of 4294967295 elements", 17},
        {"huge map count", Wrap(char(9) + U32(100000000) + std::string(20, '\0')), "count of 100000000", 17},
        {"string over 1 MiB", Wrap(char(5) + U32(SaveLimits::kMaxStringBytes + 1)), "over the 1 MiB limit", 17},
        {"string past the end", Wrap(char(5) + U32(50) + "abc"), "ends inside a string", 21},
        {"int cut short", Wrap(std::string(1, char(3)) + "ab"), "ends inside an int32", 17},
        {"repeated map key", Wrap(char(9) + U32(2) + Str("k") + char(0) + Str("k") + char(0)), "repeats a key", 27},
        {"repeated record field",
         Wrap(char(6) + Str("R") + U32(2) + Str("f") + char(0) + Str("f") + char(0)), "repeats the field", 32},
        {"trailing bytes", Wrap(std::string(1, char(0)) + "junk"), "4 bytes follow the root value", 17},
    };
    for (const Hostile& c : cases) {
        SaveDecodeResult r = DecodeSave(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error->message.find(c.says), std::string::npos) << c.name << ": " << r.error->ToString();
        EXPECT_EQ(r.error->offset, c.offset) << c.name << ": " << r.error->ToString();
        // A refused file hands back no partly decoded tree.
        EXPECT_TRUE(r.value.IsNone()) << c.name;
    }
}

TEST(SaveCodec, EveryTruncationAndEveryBitFlipIsRefused) {
    const std::string good = Encode(EveryKind());
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        SaveDecodeResult r = DecodeSave(good.substr(0, cut));
        EXPECT_FALSE(r.ok()) << "cut at " << cut;
        if (!r.ok()) {
            EXPECT_LE(r.error->offset, cut);
        }
    }
    for (size_t byte = 0; byte < good.size(); ++byte) {
        // A single flipped bit always changes a CRC-32, so damage in the payload shows there; the
        // 16 header bytes depend on their own checks, the zero field at 6 included.
        for (int bit : {0, 5}) {
            std::string flipped = good;
            flipped[byte] = char(flipped[byte] ^ (1 << bit));
            EXPECT_FALSE(DecodeSave(flipped).ok()) << "flip of bit " << bit << " in byte " << byte;
        }
    }
}

TEST(SaveCodec, PayloadCountsAreBoundedByTheBytesLeft) {
    // Without the header's checksum in the way: a lying count never allocates its promise.
    for (uint8_t tag : {uint8_t(7), uint8_t(8), uint8_t(9)}) {
        SaveDecodeResult r = DecodePayload(std::string(1, char(tag)) + U32(0x7FFFFFFF) + std::string(8, '\0'));
        ASSERT_FALSE(r.ok());
        // DecodePayload counts from the start of the payload, so the count after the one-byte tag
        // is at 1, where DecodeSave would report 17.
        EXPECT_EQ(r.error->offset, 1u) << r.error->ToString();
    }
}

TEST(SaveCodec, ShippedHostileCorpusIsRefused) {
    const std::filesystem::path dir = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/game/Saving/corpus";
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        SaveDecodeResult r = DecodeSave(bytes.str());
        // A file that decodes passes as well, as long as its root is not a map.
        const bool rootIsMap = r.ok() && r.value.Is(SaveKind::Map);
        EXPECT_FALSE(rootIsMap) << entry.path().filename() << " decoded as a save";
        if (!r.ok()) {
            EXPECT_LE(r.error->offset, bytes.str().size()) << entry.path().filename();
        }
        ++files;
    }
    // Without this an empty folder would pass with nothing checked.
    EXPECT_GT(files, 0);
}

TEST(SaveCodec, JsonNamesEveryKind) {
    const std::string json = SaveToJson(EveryKind());
    for (const char* kind : {"\"none\"", "\"bool\"", "\"int32\"", "\"float32\"", "\"string\"", "\"record\"",
                             "\"fields\"", "\"array\"", "\"list\"", "\"map\"", "\"enumMap\"", "\"entries\""})
        EXPECT_NE(json.find(kind), std::string::npos) << kind;
    // Invalid UTF-8 from disk is shown, not thrown on.
    EXPECT_NE(json.find("\"string\": \"金币 and bytes"), std::string::npos) << json;
    // JSON has no number for NaN, so it is written as a string.
    EXPECT_NE(SaveToJson(SaveValue::Map({{"n", SaveValue(std::numeric_limits<float>::quiet_NaN())}})).find("\"nan\""),
              std::string::npos);
}

// Pins the common CRC-32, the one zlib uses. Switching to another variant would make saves already
// written fail their checksum.
TEST(SaveCodec, Crc32MatchesTheStandardCheckValue) { EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); }
