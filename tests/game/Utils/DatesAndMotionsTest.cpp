/*
 * Checks time stamp conversion, tweened throws and pulls, and the camera shake, with time under
 * the test's control. The date tests swap the process-wide clock for one with a known zone offset
 * and put it back through a guard. The motion tests share a world with a fixed frame length, so a
 * frame count says exactly how far a motion has come; they look at it halfway and again a few
 * frames past its end. Callbacks are counted or collected, because when and how often they run
 * matters as much as where the object lands.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/Utils/GameUtils.h"
#include "game/Utils/TarnixUtils.h"
#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/platform/Clock.h"
#include "engine/tween/TweenSystem.h"

using Tarnix::Shared::DateTime;
using Tarnix::Shared::TarnixUtils;
using VantorGame::Utils::GameUtils;

namespace {

/// Puts the system clock back however the test ends.
struct ClockGuard {
    // The clock is global, so a fixed one left in place would shift the dates of tests that run
    // later.
    ~ClockGuard() { engine::Clock::Set(nullptr); }
};

/// A zone with summer time: one offset before an instant, another after it.
class SteppedZoneClock : public engine::IClock {
public:
    double Now() const override { return 0; }
    // The step at 1e9 seconds lies between the epoch and the 2024 stamp used below, so the two get
    // different offsets.
    int32_t UtcOffsetAt(double t) const override { return t < 1e9 ? 3600 : 7200; }
};

TEST(TarnixUtilsDates, LocalDatesFollowTheClocksZoneAndRoundTrip) {
    ClockGuard guard;
    engine::Clock::Set(std::make_unique<engine::FixedClock>(0, 8 * 3600));
    DateTime epoch = TarnixUtils::ConvertLongToDateTime(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.day, 1);
    EXPECT_EQ(epoch.hour, 8) << "the epoch seen from UTC+8";
    DateTime may = TarnixUtils::ConvertLongToDateTime(1714560000);  // 2024-05-01 10:40 UTC
    EXPECT_EQ((std::array{may.year, may.month, may.day, may.hour, may.minute}), (std::array{2024, 5, 1, 18, 40}));

    // Both sides of the epoch, the last second of a minute and of a day, a full year before 1970,
    // and the start of 2100.
    const int64_t stamps[] = {0, 1, -1, 59, 86399, 1714560000, -86400 * 365, 4102444800};
    // UTC+8, UTC-5:30 and UTC: the middle one catches code that counts offsets in whole hours.
    for (int32_t offset : {8 * 3600, -5 * 3600 - 1800, 0}) {
        engine::Clock::Set(std::make_unique<engine::FixedClock>(0, offset));
        for (int64_t x : stamps)
            EXPECT_EQ(TarnixUtils::ConvertDateTimeToLong(TarnixUtils::ConvertLongToDateTime(x)), x)
                << x << " at offset " << offset;
    }
    engine::Clock::Set(std::make_unique<SteppedZoneClock>());
    for (int64_t x : stamps) EXPECT_EQ(TarnixUtils::ConvertDateTimeToLong(TarnixUtils::ConvertLongToDateTime(x)), x) << x;
    // 10:40 UTC plus the epoch's one hour gives 11; the offset at the stamp itself would give 12.
    // Using one offset both ways is what lets the round trip above hold in this zone.
    EXPECT_EQ(TarnixUtils::ConvertLongToDateTime(1714560000).hour, 11) << "the offset is the one at the epoch";
}

TEST(TarnixUtilsDates, PartsOfASecondAreCutTowardsZeroOnBothSidesOfTheEpoch) {
    ClockGuard guard;
    // With no offset the expected stamps are plain UTC seconds.
    engine::Clock::Set(std::make_unique<engine::FixedClock>(0, 0));
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        int64_t stamp;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 1, 500, 1},      // 1.5 s after
        {1969, 12, 31, 23, 59, 59, 500, 0},  // 0.5 s before: towards zero, not down to -1
        {1969, 12, 31, 23, 59, 58, 250, -1}, // 1.75 s before
    };
    for (const Case& c : cases) {
        DateTime t{};
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        t.hour = c.hour;
        t.minute = c.minute;
        t.second = c.second;
        t.millisecond = c.millisecond;
        EXPECT_EQ(TarnixUtils::ConvertDateTimeToLong(t), c.stamp) << c.year << " " << c.second << "." << c.millisecond;
    }
}

TEST(TarnixUtilsDates, StampsPastTheCalendarAreClampedNotWrapped) {
    ClockGuard guard;
    engine::Clock::Set(std::make_unique<engine::FixedClock>(0, 3600));
    // Adding the zone offset to the largest 64-bit value would overflow, so the stamp has to be
    // limited before it is split into fields.
    DateTime last = TarnixUtils::ConvertLongToDateTime(std::numeric_limits<int64_t>::max());
    EXPECT_EQ((std::array{last.year, last.month, last.day, last.hour, last.minute, last.second}),
              (std::array{9999, 12, 31, 23, 59, 59}));
    DateTime first = TarnixUtils::ConvertLongToDateTime(std::numeric_limits<int64_t>::min());
    EXPECT_EQ((std::array{first.year, first.month, first.day, first.hour}), (std::array{1, 1, 1, 0}));
    // The clamped date is local time at UTC+1, so its stamp is one hour less than that of the same
    // date read as UTC.
    EXPECT_EQ(TarnixUtils::ConvertDateTimeToLong(last), 253402300799 - 3600);
}

class MotionTest : public ::testing::Test {
protected:
    // 0.025 s frames: the 0.5 s motions pass v = 0.5 exactly.
    engine::testing::World world{0.025f};
    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
    void SetUp() override {
        // The motions are driven by this subsystem, so it must exist before a test starts one.
        world->AddSubsystem<engine::TweenSystem>();
        from = world.Create("Coin")->transform();
        to = world.Create("Player")->transform();
        to->SetPosition({4, 0, 0});
    }
    /// Each frame moves a 0.5 s motion on by 0.05.
    void Run(int frames) { world.Step(frames); }
};

TEST_F(MotionTest, ThrowsArcOntoTheirTargetAndCallBackOnce) {
    std::vector<int> calls;
    TarnixUtils::ThrowTargetTo<int>(from, to, [&](int arg) { calls.push_back(arg); }, 7);
    // The way runs from the origin to (4, 1, 0), so halfway is x = 2 and y = 0.5, with the arc's
    // 1.5 on top.
    Run(10);  // v = 0.5
    EXPECT_NEAR(from->position().x, 2, 1e-4f);
    EXPECT_NEAR(from->position().y, 0.5f + 1.5f, 1e-4f) << "1.5 above the line at the middle";
    // 24 frames in all, though 20 make up the 0.5 s: the spare ones absorb rounding in the summed
    // frame times, so the end position can be compared exactly.
    Run(14);
    EXPECT_EQ(from->position(), engine::Vector3(4, 1, 0)) << "lands a unit above the target";
    EXPECT_EQ(calls, std::vector<int>{7});
    Run(10);
    EXPECT_EQ(calls.size(), 1u);

    // The first throw left the coin at its landing point; the next one reads its start from the
    // transform.
    from->SetPosition({0, 0, 0});
    std::string got;
    TarnixUtils::ThrowToAndSmallTo<std::string>(from, to, [&](std::string s) { got = s; }, "coin", true);
    Run(10);
    EXPECT_NEAR(from->localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(from->position().z, -1.5f, 1e-4f) << "the z form bulges towards -z";
    EXPECT_NEAR(from->position().y, 0.5f, 1e-4f) << "and rises straight to the end height";
    Run(14);
    EXPECT_EQ(from->localScale(), engine::Vector3(0));
    EXPECT_EQ(from->position(), engine::Vector3(4, 1, 0));
    EXPECT_EQ(got, "coin");
}

TEST_F(MotionTest, PullFollowsAMovingTargetAndStopsWhenEitherIsGone) {
    int done = 0;
    TarnixUtils::MoveTargetTo(from, to, [&] { ++done; });
    Run(12);
    // Moved at 60% of the way. Ending above x = 8 shows that the pull reads the target's position
    // as it goes, not just at the start.
    to->SetPosition({8, 0, 0});
    Run(12);
    EXPECT_EQ(from->position(), engine::Vector3(8, 0.5f, 0));
    EXPECT_EQ(done, 1);

    TarnixUtils::MoveTargetTo(from, to, [&] { ++done; });
    Run(6);
    engine::Vector3 stopped = from->position();
    world->Destroy(to->gameObject());
    // The fixture's pointer would dangle after the destroy.
    to = nullptr;
    Run(20);
    EXPECT_EQ(from->position(), stopped) << "no target, no move";
    EXPECT_EQ(done, 2) << "the motion still completes";
}

TEST_F(MotionTest, AThrownObjectDestroyedInFlightIsNeverWritten) {
    int done = 0;
    TarnixUtils::ThrowTargetTo<int>(from, to, [&](int) { ++done; }, 0);
    Run(4);
    world->Destroy(from->gameObject());
    from = nullptr;
    Run(30);
    // The callback runs even though its object is gone, so callers can rely on it to finish their
    // own work.
    EXPECT_EQ(done, 1);
}

// A caller that hands in nothing to move still waits for its callback (a collect effect
// whose coin is already gone): every motion calls back once, at its usual time.
TEST_F(MotionTest, AMotionWithNothingToMoveStillCallsBack) {
    std::vector<std::string> done;
    TarnixUtils::MoveTargetTo(nullptr, to, [&] { done.push_back("pull"); });
    TarnixUtils::ThrowTargetTo<std::string>(nullptr, to, [&](std::string s) { done.push_back(s); }, "throw");
    TarnixUtils::ThrowToAndSmallTo<std::string>(nullptr, nullptr, [&](std::string s) { done.push_back(s); }, "shrink");
    // A quarter of the 0.5 s: a motion with nothing to move must not take a shortcut and call back
    // at once.
    Run(5);
    EXPECT_TRUE(done.empty()) << "not before the motion's time";
    Run(30);
    // All three last equally long and began together, so they finish in the order they were
    // started.
    EXPECT_EQ(done, (std::vector<std::string>{"pull", "throw", "shrink"}));
}

TEST_F(MotionTest, PointToPointThrowsReturnTheirTween) {
    int done = 0;
    // The last two arguments are the duration in seconds and the arc's height. Between fixed
    // points the throw ends on the given point, without the unit of lift that the transform form
    // adds.
    auto tween = TarnixUtils::ThrowTargetTo(from, {0, 0, 0}, {2, 0, 0}, [&] { ++done; }, 1.0f, 2.0f);
    ASSERT_NE(tween, nullptr);
    Run(20);  // half of the one second
    EXPECT_NEAR(from->position().x, 1, 1e-4f);
    EXPECT_NEAR(from->position().y, 2, 1e-4f);
    tween->Kill();
    // Long enough to run past the second the throw would have taken.
    Run(40);
    EXPECT_EQ(done, 0) << "a killed throw does not call back";

    std::vector<int> args;
    auto eased = TarnixUtils::ThrowTargetTo<int>(from, {0, 0, 0}, {0, 0, 3}, [&](int a) { args.push_back(a); }, 9,
                                                 0.5f, 1.0f, engine::Ease::InQuad);
    // Halfway in time, InQuad gives 0.5 * 0.5 = 0.25 of the way.
    Run(10);
    EXPECT_NEAR(from->position().z, 3 * 0.25f, 1e-4f) << "the ease shapes the progress";
    Run(14);
    EXPECT_EQ(from->position(), engine::Vector3(0, 0, 3));
    EXPECT_EQ(args, std::vector<int>{9});
    // The returned handle can still be asked after the tween has finished.
    EXPECT_FALSE(eased->IsActive());
}

TEST(GameUtilsShake, ShakesAlongTheDirectionsXAndYOnly) {
    engine::testing::World w{0.01f};
    w->AddSubsystem<engine::AnimationSystem>();
    GameUtils::ShakeScreen({1, 0, 1}, 1.5f);  // no impulse source yet: nothing happens
    auto* cam = w.Create("Main Camera");
    auto* listener = cam->AddComponent<engine::ImpulseListener>();
    w.Create("CM Rig")->AddComponent<engine::ImpulseSource>();
    w.Step();
    GameUtils::ShakeScreen({1, 0, 1}, 1.5f);
    // The offset changes from frame to frame, so the largest swing is kept and compared with a
    // loose bound instead of an exact wave.
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        w.Step();
        EXPECT_EQ(listener->Offset().z, 0) << "forward's z does not shake the camera";
        EXPECT_EQ(listener->Offset().y, 0);
        peak = std::max(peak, std::abs(listener->Offset().x));
    }
    EXPECT_GT(peak, 0.1f);
}

}  // namespace
