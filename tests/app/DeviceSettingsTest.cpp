#include "app/DeviceSettings.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(FramePacer, KeepsFramesOnASteadyScheduleAndStartsAgainAfterAStall) {
    FramePacer pacer;
    const double p = 1.0 / 60;
    struct Step {
        double frameEnd;  // when the frame's work ended
        int rate;
        double wait;
    };
    const Step steps[] = {
        {10.0, 60, 0},                      // the first frame starts the schedule
        {10.0 + 0.004, 60, p - 0.004},      // a quick frame waits for the rest of its period
        {10.0 + 2 * p - 0.001, 60, 0.001},  // the next keeps to the schedule, not to its start
        {10.0 + 3 * p + 0.002, 60, 0},      // a little late: no wait, schedule kept
        {10.0 + 4 * p - 0.003, 60, 0.003},
        {11.0, 60, 0},                      // a stall: a new schedule from here
        {11.0 + 0.001, 60, p - 0.001},
        {11.5, 0, 0},                       // no cap
        {11.6, -1, 0},
        {11.7, 30, 0},                      // a new rate starts its own schedule
        {11.7 + 0.01, 30, 1.0 / 30 - 0.01},
    };
    for (const Step& s : steps) EXPECT_NEAR(pacer.WaitAfterFrame(s.frameEnd, s.rate), s.wait, 1e-9) << s.frameEnd;
}

TEST(ScreenSleep, HoldsTheScreenSaverOffOnlyWhileAsked) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ScreenSleep sleep;
    engine::AppSettings settings;
    for (bool awake : {true, false, true}) {
        settings.screenNeverSleep = awake;
        sleep.Apply(settings);
        EXPECT_EQ(sleep.heldAwake(), awake);
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_FALSE, awake);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace vantor
