/*
 * Checks the small helpers that turn numbers, times, colours and directions into display text or
 * vectors, mostly through tables of input and expected result. Much of the weight is on odd input:
 * text that is not a number, times below zero or beyond any integer, malformed colours and curve
 * positions outside 0 to 1. Two classes offer FormatTime, and the same tables run through both so
 * that they cannot drift apart. The last test covers a component that looks up its sibling when it
 * is created, where the order of adding components decides the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "game/Shared/ComponentGet.h"
#include "game/Utils/GameUtils.h"
#include "game/Utils/TarnixUtils.h"
#include "World.h"

using Tarnix::Shared::TarnixUtils;
using VantorGame::Utils::GameUtils;

namespace {

TEST(TarnixUtils, NumdisposeAbbreviatesBigNumbers) {
    // Below a million the digits are only grouped. From there up to five digits are kept before
    // the unit: 12345678 is 12,346K, but one digit more moves on to M and gives 123M. Dropped
    // digits round the rest, so 9999500 carries over to 10,000K.
    const std::pair<const char*, const char*> cases[] = {
        {"999", "999"},          {"1000", "1,000"},         {"999999", "999,999"},      {"1000000", "1,000K"},
        {"1234567", "1,235K"},   {"12345678", "12,346K"},   {"123456789", "123M"},      {"1234567890", "1,235M"},
        {"9999500", "10,000K"},  {"123456789012", "123B"},  {"1", "1"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(TarnixUtils::Numdispose(in), out) << in;
    // The last row of the table, whole: five digits kept (rounded up to six) and "ad".
    EXPECT_EQ(TarnixUtils::Numdispose(std::string(29, '9')), "100,000ad");
    // The dropped digits start with 4, less than half, so the kept 12345 stays as it is.
    EXPECT_EQ(TarnixUtils::Numdispose("12345" + std::string(24, '4')), "12,345ad");
    std::string tooBig(31, '1');
    EXPECT_EQ(TarnixUtils::Numdispose(tooBig), tooBig) << "past the table the number is shown as it is";
}

TEST(TarnixUtils, NumdisposeShowsTextThatIsNotDigitsAsItIs) {
    // One character that is not a digit is enough to hand the whole text back, even where a number
    // parser would accept it, as with a minus sign or an exponent.
    for (const char* in : {"", "-1234567", "12a4567", "1,234,567", " 1234567", "1e10", "12.5"})
        EXPECT_EQ(TarnixUtils::Numdispose(in), in) << in;
}

TEST(TarnixUtils, FormatTimeRoundsHalfToEvenAndDropsDays) {
    // 59.5 goes up to the even 60 and 58.5 down to the even 58. The hour field appears from 3600
    // on, and 90000 seconds are 25 hours, of which the full day is dropped.
    const std::pair<float, const char*> cases[] = {{59.5f, "01:00"},   {58.5f, "00:58"},    {0, "00:00"},
                                                   {3599, "59:59"},    {3600, "01:00:00"}, {90000, "01:00:00"},
                                                   {61, "01:01"}};
    for (auto& [in, out] : cases) {
        EXPECT_EQ(TarnixUtils::FormatTime(in), out) << in;
        EXPECT_EQ(GameUtils::FormatTime(in), out) << in;
    }
}

// Times a countdown or a corrupted value can hand in: each reads as a clock, never with
// a minus sign or a field of the wrong width.
TEST(TarnixUtils, FormatTimeOfOddValuesReadsAsAClock) {
    const float inf = std::numeric_limits<float>::infinity();
    // Negative, infinite and NaN times read as zero. Three days and 59 seconds keep only the 59.
    const std::pair<float, const char*> cases[] = {
        {-1, "00:00"},   {-0.4f, "00:00"}, {-3661, "00:00"}, {-inf, "00:00"}, {inf, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},  {86400.0f * 3 + 59, "00:59"}};
    for (auto& [in, out] : cases) {
        EXPECT_EQ(TarnixUtils::FormatTime(in), out) << in;
        EXPECT_EQ(GameUtils::FormatTime(in), out) << in;
    }
    // These exceed a 64-bit integer, and converting such a float directly is undefined in C++.
    // Only the shape of the text is checked, not its value.
    for (float huge : {1e19f, 1e30f, std::numeric_limits<float>::max()}) {
        std::string text = TarnixUtils::FormatTime(huge);
        EXPECT_TRUE(std::regex_match(text, std::regex("\\d\\d:\\d\\d(:\\d\\d)?"))) << huge << " gave " << text;
    }
}

TEST(TarnixUtils, ColoursLayersAndPaths) {
    engine::Color c = TarnixUtils::GetColor("#FF8000");
    EXPECT_EQ(c, engine::Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(TarnixUtils::GetColor(""), engine::Color::Black());
    engine::LogCapture log;
    engine::Log::SetStderr(false);
    EXPECT_EQ(TarnixUtils::GetColor("#zz"), engine::Color::Black());
    EXPECT_TRUE(log.Contains("#zz"));
    // Only hex digits after the first character: what a general number parser would
    // also take (sign, spaces, a 0x prefix) is refused.
    for (const char* bad : {"#-FF8000", "#+FF8000", "# FF8000", "#FF8000 ", "#0xFF8000", "#", "#FF 80 00"}) {
        // Emptied each time so that the message found below belongs to this input and not to an
        // earlier one.
        log.Clear();
        EXPECT_EQ(TarnixUtils::GetColor(bad), engine::Color::Black()) << bad;
        EXPECT_TRUE(log.Contains(bad)) << bad;
    }
    EXPECT_EQ(TarnixUtils::GetColor("#abcdef"), TarnixUtils::GetColor("#ABCDEF"));
    // Only the lowest 24 bits count, so the leading 12 drops out and FF8000 remains.
    EXPECT_EQ(TarnixUtils::GetColor("#12FF8000"), c) << "bits above the colour are ignored";
    EXPECT_EQ(TarnixUtils::GetColor("#1234567890ABCDEFFF8000"), c) << "however many there are";

    engine::testing::World w;
    auto* go = w.Create();
    go->SetLayer(3);
    EXPECT_TRUE(TarnixUtils::IsInLayerMask(go, engine::LayerMask(1 << 3)));
    EXPECT_FALSE(TarnixUtils::IsInLayerMask(go, engine::LayerMask(1 << 4)));
    go->SetLayer(31);
    EXPECT_FALSE(TarnixUtils::IsInLayerMask(go, engine::LayerMask(-1))) << "layer 31's bit reads negative";

    engine::Vector3 a(0, 2, 0), b(4, 2, 8);
    // The middle of the way is (2, 2, 4) and the arc adds its full height of 3 to y. ParabolaZ
    // takes its height off z instead: 4 - 1 = 3.
    EXPECT_EQ(TarnixUtils::Parabola(a, b, 3, 0.5f), engine::Vector3(2, 5, 4));
    EXPECT_EQ(TarnixUtils::Parabola(a, b, 3, 1), b);
    EXPECT_EQ(TarnixUtils::ParabolaZ(a, b, 1, 0.5f), engine::Vector3(2, 2, 3));
    EXPECT_EQ(TarnixUtils::SimpleMove(a, b, 2), b);
    // Past the ends the way stops but the arc goes on with the unclamped t: it falls below.
    EXPECT_EQ(TarnixUtils::Parabola(a, b, 3, 2), engine::Vector3(4, 2 + 4 * (3 * 2 - 3 * 4), 8));
    EXPECT_EQ(TarnixUtils::Parabola(a, b, 3, -1), engine::Vector3(0, 2 + 4 * (-3 - 3), 0));
    EXPECT_EQ(TarnixUtils::ParabolaZ(a, b, 1, 2), engine::Vector3(4, 2, 8 - 4 * (2 - 4)));
}

TEST(GameUtils, VerticalDirectionsLayersAndPrefix) {
    EXPECT_EQ(GameUtils::GetVerticalDir({1, 0, 0}), engine::Vector3(0, 0, -1));
    // Perpendicular and of unit length: 1 * -0.707 + 1 * 0.707 = 0.
    engine::Vector3 d = GameUtils::GetVerticalDir({1, 0, 1});
    EXPECT_NEAR(d.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(d.z, 0.70710678f, 1e-5f);
    engine::Vector3 straight = GameUtils::GetVerticalDir({0, 0, 1});
    EXPECT_FALSE(std::isnan(straight.x)) << "a direction along z has a perpendicular too";
    EXPECT_EQ(straight, engine::Vector3(-1, 0, 0));

    engine::testing::World w;
    auto* root = w.Create("skin");
    auto* arm = w.Create("arm", root);
    auto* hand = w.Create("hand", arm);
    // Reaches grandchildren as well, but leaves the transform it is given on its own layer.
    GameUtils::UpdateChildsLayer(root->transform(), 8);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(arm->layer(), 8);
    EXPECT_EQ(hand->layer(), 8);
    EXPECT_EQ(GameUtils::GetGamePrefixName("Pistol"), "VantorGame.Pistol");
}

struct Counter : engine::Component {};
struct CounterText : Tarnix::Shared::ComponentGet<Counter> {};

TEST(ComponentGet, FindsItsSiblingOnceAtCreation) {
    engine::testing::World w;
    auto* go = w.Create("Balance");
    auto* counter = go->AddComponent<Counter>();
    auto* text = go->AddComponent<CounterText>();
    // Asked with no frame in between, so the lookup has already happened inside AddComponent; the
    // sibling must be added first.
    EXPECT_EQ(text->Comp(), counter);

    auto* lonely = w.Create("Lonely")->AddComponent<CounterText>();
    lonely->gameObject()->AddComponent<Counter>();
    EXPECT_EQ(lonely->Comp(), nullptr) << "a sibling added later is not looked up again";

    w->Destroy(counter);
    w.Step();
    EXPECT_EQ(text->Comp(), nullptr) << "a destroyed sibling reads as none";
}

}  // namespace
