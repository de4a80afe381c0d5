// The replay file: what is written reads back the same, a three-minute run stays small,
// and every cut or changed byte is refused with the place named.
#include "engine/platform/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

using K = InputEvent::Kind;

// Makes an event whose meaning lies in its position. Events with an on/off flag are written out in
// braces instead, since this helper leaves the flag at its default.
InputEvent At(K kind, int32_t code, int64_t id, float x, float y) {
    InputEvent e{kind, code, id};
    e.position = Vector2(x, y);
    return e;
}

// A windowed run with one of every kind of input and autopilot action.
Replay Sample(int frames = 12) {
    Replay r;
    r.buildId = "vantor test";
    r.seed = 0xfeedbeefcafeull;
    r.startClock = 1798761600.25;
    r.utcOffset = 8 * 3600;
    r.language = "ChineseSimplified";
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.options = {{"level", "2"}, {"ads", "player"}, {"autoplay", "0"}};
    // The explicit length 7 carries the zero byte and the two bytes after it into the file
    // contents.
    r.files = {{"prefs.json", "{\"currentSaveName\": \"sav_2\"}"}, {"sav_2.sav", std::string("VSAV\0\x01\xff", 7)}};
    // Holds what rounding left over from one frame to the next, so it must live outside the loop.
    double carry = 0;
    for (int i = 0; i < frames; ++i) {
        ReplayFrame f;
        // The factor runs through -2, 0, 2, -1, 1, so steps differ from 1/60 by up to 0.8 ms and
        // the differences cancel out every five frames.
        f.dt = Replay::QuantizeStep(1.0 / 60 + 0.0004 * ((i * 7) % 5 - 2), &carry);
        f.checksum = (0x9e3779b9u * uint32_t(i + 1)) & Replay::kChecksumMask;
        r.frames.push_back(f);
    }
    // The reference stays valid because no frame is added from here on. Frames up to index 9 are
    // filled by number, so a caller must ask for at least ten.
    auto& in = r.frames[1].input;
    in.push_back({K::Key, int32_t(KeyCode::Space), 0, true});
    in.push_back({K::MouseButton, 0, 0, true});
    in.push_back(At(K::MousePosition, 0, 0, 270, 120));
    in.push_back(At(K::Pointer, int32_t(PointerAction::Down), 0, 270, 120));
    r.frames[3].input.push_back(At(K::Pointer, int32_t(PointerAction::Move), 0, 262, 131));
    r.frames[3].input.push_back(At(K::Touch, int32_t(TouchPhase::Began), 77, 10, 950));
    r.frames[5].input.push_back({K::Back});
    // Both changes fall in one frame, so their order within the frame has to survive as well.
    r.frames[6].input.push_back({K::Pause, 0, 0, true});
    r.frames[6].input.push_back({K::Pause, 0, 0, false});
    r.frames[7].input.push_back(At(K::ScreenSize, 0, 0, 720, 1280));
    r.frames[9].input.push_back(At(K::Pointer, int32_t(PointerAction::Up), 0, 0, 0));
    r.frames[2].actions.push_back({1, 0, Vector2(0)});
    r.frames[2].actions.push_back({5, 0, Vector2(540, 300)});
    // The negative code and coordinate make sure that signs are kept, and the last frame that
    // nothing is lost at the end.
    r.frames[frames - 1].actions.push_back({3, -2, Vector2(-4, 7)});
    return r;
}

// Compares floating-point fields exactly on purpose: a replay that is off by one bit is not the
// same run. The size check has to stop the helper, because the loop indexes both lists by the
// length of the first.
void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.buildId, b.buildId);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.startClock, b.startClock);
    EXPECT_EQ(a.utcOffset, b.utcOffset);
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.fixedStep, b.fixedStep);
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.files, b.files);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_EQ(a.frames[i], b.frames[i]) << "frame " << i + 1;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
    // Zero stands for a run with measured steps, the other value for one with a fixed step.
    for (float fixedStep : {0.0f, 1.0f / 60}) {
        Replay r = Sample();
        r.fixedStep = fixedStep;
        // Sample gives varying steps; in a fixed-step run each frame's step has to equal the fixed
        // one.
        if (fixedStep > 0)
            for (auto& f : r.frames) f.dt = fixedStep;
        ReplayReadResult back = DecodeReplay(EncodeReplay(r));
        ASSERT_TRUE(back.ok()) << back.error->ToString();
        ExpectSame(r, *back.replay);
        EXPECT_EQ(back.buildId, "vantor test");
    }
}

TEST(ReplayFileTest, MeasuredStepsAreKeptExactlyAndKeepUpWithTheClock) {
    // The step the game gets is the step the file holds, bit for bit, and the rounding
    // never adds up: a thousand frames of real time end within one unit of the clock.
    double carry = 0, real = 0, game = 0;
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 jitter(5);
    Replay r;
    for (int i = 0; i < 1000; ++i) {
        // The random part is a whole number from -1000 to 1000, taken as microseconds: steps lie
        // between about 15.7 and 17.7 ms.
        const double measured = 1.0 / 60 + double(int(jitter() % 2001) - 1000) * 1e-6;
        real += measured;
        ReplayFrame f;
        // The same carry goes into each call. Without it each step's rounding error would stay in
        // the sum, and the bound below could not be relied on after a thousand frames.
        f.dt = Replay::QuantizeStep(measured, &carry);
        game += f.dt;
        r.frames.push_back(f);
    }
    EXPECT_NEAR(game, real, Replay::kStepUnit);
    ReplayReadResult back = DecodeReplay(EncodeReplay(r));
    ASSERT_TRUE(back.ok());
    for (size_t i = 0; i < r.frames.size(); ++i) ASSERT_EQ(back.replay->frames[i].dt, r.frames[i].dt) << i;
    // A frame never gets a zero step, however short it really was.
    EXPECT_GT(Replay::QuantizeStep(0.0), 0.0f);
}

TEST(ReplayFileTest, AThreeMinuteWindowedRunStaysUnder64KB) {
    // 10800 frames in 64 KB leave about six bytes for a frame, input included.
    Replay r = Sample(3 * 60 * 60);
    std::mt19937 rng(11);
    bool held = false;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        // Random values replace the regular ones from Sample, so the size cannot profit from a
        // pattern.
        r.frames[i].checksum = rng() & Replay::kChecksumMask;
        // A press or a release of the pad about every second, with the finger wobbling while held.
        if (i % 60 == 0) {
            // The flag starts as false, so frame 0 is a press and frame 60 a release. The 10800
            // frames hold 90 of each.
            held = !held;
            r.frames[i].input.push_back(At(K::Pointer, int32_t(held ? PointerAction::Down : PointerAction::Up), 1, 270, 200));
        } else if (held && i % 4 == 0) {
            // Frames divisible by 60 are taken by the branch above, so a held second has 14 moves,
            // at its frames 4, 8 and so on to 56.
            r.frames[i].input.push_back(
                At(K::Pointer, int32_t(PointerAction::Move), 1, 270 + float(rng() % 9), 200 + float(rng() % 9)));
        }
    }
    const std::string bytes = EncodeReplay(r);
    EXPECT_LT(bytes.size(), 64u * 1024u);
    EXPECT_TRUE(DecodeReplay(bytes).ok());
}

TEST(ReplayFileTest, EveryCutIsRefusedWithItsPlace) {
    const std::string bytes = EncodeReplay(Sample());
    // Runs from the empty text to one byte short of the whole, so the complete file is not among
    // the cuts.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ReplayReadResult r = DecodeReplay(bytes.substr(0, cut));
        ASSERT_FALSE(r.ok()) << "cut at " << cut;
        // The place named has to lie within what was left, or right at its end.
        EXPECT_LE(r.error->offset, cut) << r.error->ToString();
        EXPECT_FALSE(r.error->message.empty());
    }
}

TEST(ReplayFileTest, EveryChangedByteIsRefused) {
    const std::string bytes = EncodeReplay(Sample());
    for (size_t i = 0; i < bytes.size(); ++i)
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80)}) {
            // A fresh copy each time, so just one bit differs from the good file: the lowest of a
            // byte, then the highest.
            std::string changed = bytes;
            changed[i] = char(uint8_t(changed[i]) ^ flip);
            ReplayReadResult r = DecodeReplay(changed);
            ASSERT_FALSE(r.ok()) << "byte " << i << " flipped with " << int(flip);
            EXPECT_LE(r.error->offset, bytes.size());
        }
}

// A file that cannot be opened gives an empty string. The decoder calls that "not a replay file",
// so a missing sample fails its case below instead of passing unnoticed.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ReplayFileTest, DamageIsNamedInWords) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string good = EncodeReplay(Sample());
    // The changed replay is encoded anew, so its check sum is right and the reader gets as far as
    // the file name.
    auto withFile = [](std::string name) {
        Replay r = Sample();
        r.files.emplace_back(std::move(name), "x");
        return EncodeReplay(r);
    };
    std::string changedChecksum = good;
    changedChecksum[good.size() - 20] ^= 0x10;  // inside the last frames' checksums
    std::string otherVersion = good;
    // Byte 8, right after the eight that mark the format, is the version. The check sum no longer
    // fits either, so the version has to be judged first for the expected message to appear.
    otherVersion[8] = 9;
    std::string badKind = [] {
        Replay r = Sample();
        // Encoded as a real event for the same reason as the file names: the reader has to object
        // to the kind itself.
        r.frames[4].input.push_back({K::Count});
        return EncodeReplay(r);
    }();
    // In the case of the large count, the format mark is followed by version 1 and the length
    // 0x7f. That announces a build id of 127 bytes, of which none follow.
    const std::vector<Case> cases = {
        {"empty", "", "not a replay file"},
        {"a save file", std::string("VSAV\x01\0\0\0", 8), "not a replay file"},
        {"a newer format", otherVersion, "format version 9; this build reads version 1"},
        {"a changed checksum", changedChecksum, "the check sum does not match"},
        {"bytes after the end", good + "x", "1 bytes follow the end"},
        {"a file name that climbs out", withFile("../prefs.json"), "is not a plain file name"},
        {"a file name with a folder", withFile("saves/sav_1.sav"), "is not a plain file name"},
        {"an unknown input kind", badKind, "unknown input kind"},
        {"a count larger than the file", good.substr(0, 8) + std::string("\x01\x7f", 2), "the file ends inside the build id"},
        // Found by the fuzzer: a step change near the largest number overflowed the running step.
        {"a step change far out of range", ReadWhole(std::string(VANTOR_SOURCE_DIR) + "/tests/fuzz/replay_reader/step-overflow.vrp"),
         "step is not between 0 and 1 second"},
    };
    for (const Case& c : cases) {
        ReplayReadResult r = DecodeReplay(c.bytes);
        ASSERT_FALSE(r.ok()) << c.what;
        // Looks for a fragment only, so a message may carry more detail around it.
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << c.what << ": " << r.error->ToString();
    }
    // The build id is known even when the rest is refused, so another build's file is told apart.
    EXPECT_EQ(DecodeReplay(changedChecksum).buildId, "vantor test");
}

}  // namespace
}  // namespace engine
