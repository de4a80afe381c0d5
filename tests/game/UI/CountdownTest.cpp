// The countdown widget on its own: what its text and fill show over time, pausing while
// disabled, starting over, and the clock form.
#include <gtest/gtest.h>

#include <string>

#include "game/UI/Countdown.h"
#include "ShippedHud.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using VantorGame::UI::Countdown;

namespace {

// Make builds a countdown by hand in an otherwise empty world, and completions counts how often
// any countdown from Make has raised OnComplete. The tests move time forward through hud and read
// the widget back.
class CountdownTest : public ::testing::Test {
protected:
    Countdown* Make(float duration, bool formatText) {
        auto* go = hud.world().Create("Countdown");
        auto* text = go->AddComponent<engine::Text>();
        auto* img = hud.world().Create("Ring", go)->AddComponent<engine::Image>();
        auto* c = go->AddComponent<Countdown>();
        c->text = engine::Ref<engine::Text>(text);
        c->img = engine::Ref<engine::Image>(img);
        c->duration = duration;
        c->formatText = formatText;
        c->OnComplete.AddListener([this] { ++completions; });
        return c;
    }
    static std::string Shown(Countdown* c) { return c->text->text; }

    hudtest::ShippedHud hud;
    int completions = 0;
};

TEST_F(CountdownTest, TheTimeLeftIsCutToWholeSecondsAndTheFillEmpties) {
    Countdown* c = Make(5, false);
    hud.Step();
    // The text drops the fraction while the fill keeps it: 0.5 s into 5 s leaves 4.5 s, shown as
    // "4" with a fill of 4.5 / 5 = 0.9.
    struct Case {
        float at;  // seconds since the start
        const char* text;
        float fill;
    } cases[] = {{0.5f, "4", 0.9f}, {2.5f, "2", 0.5f}, {4.9f, "0", 0.02f}};
    float now = 0;
    for (const Case& k : cases) {
        // Rows give times since the start, so only the difference is stepped and the rows must
        // stay in ascending order.
        hud.world().StepSeconds(k.at - now);
        now = k.at;
        EXPECT_EQ(Shown(c), k.text) << k.at;
        EXPECT_NEAR(c->img->fillAmount(), k.fill, 0.01f) << k.at;
        EXPECT_EQ(completions, 0);
    }
    // This takes the total to 5.1 s, just past the end.
    hud.world().StepSeconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Shown(c), "0");
    hud.world().StepSeconds(2.0f);
    EXPECT_EQ(completions, 1) << "it completes once";
}

TEST_F(CountdownTest, DisabledItWaitsAndResetItStartsOver) {
    Countdown* c = Make(5, false);
    // The text truncates, so if this first frame used up even a little of the time, "4" would show
    // instead of "5".
    hud.Step();
    EXPECT_EQ(Shown(c), "5") << "the full time shows from the start";
    hud.world().StepSeconds(1.0f);
    c->SetEnabled(false);
    // Had these three seconds counted, the text would be down near "1".
    hud.world().StepSeconds(3.0f);
    EXPECT_EQ(Shown(c), "4") << "no time passes while disabled";
    c->SetEnabled(true);
    hud.world().StepSeconds(1.0f);
    EXPECT_EQ(Shown(c), "3");
    c->ResetTimer();
    EXPECT_EQ(Shown(c), "5");
    hud.world().StepSeconds(5.2f);
    EXPECT_EQ(completions, 1);
    c->ResetTimer();
    hud.world().StepSeconds(5.2f);
    EXPECT_EQ(completions, 2) << "a finished countdown can run again";
}

TEST_F(CountdownTest, AsAClockItShowsMinutesAndSeconds) {
    Countdown* c = Make(90, true);
    hud.Step();
    EXPECT_EQ(Shown(c), "01:30");
    // 90 - 31 leaves 59 s, which crosses the minute and checks that both fields keep their leading
    // zeros.
    hud.world().StepSeconds(31.0f);
    EXPECT_EQ(Shown(c), "00:59");
}

}  // namespace
