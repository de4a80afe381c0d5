/*
 * Checks the calendar arithmetic, the reading of a time from text and the running clock against
 * instants worked out by hand. The installed clock and the TZ variable belong to the whole
 * process, so a test that changes either makes a ClockScope first, whose destructor undoes both.
 * The breakdown test needs none, because it only converts numbers to fields and back.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "World.h"

namespace engine {
namespace {

// Restores the system clock and the TZ variable after a test.
struct ClockScope {
    ClockScope() {
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are different settings, so the flag is kept apart from the
        // text.
        hadTz = tz != nullptr;
        // Copied, because a later setenv may invalidate the pointer that getenv returned.
        if (tz) oldTz = tz;
    }
    ~ClockScope() {
        Clock::Set(nullptr);
        if (hadTz) ::setenv("TZ", oldTz.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    bool hadTz = false;
    std::string oldTz;
};

// Thursday is 4 in dow, and doy counts from 1 on 1 January. The milliseconds keep their default.
LocalDateTime Date(int y, int mo, int d, int h, int mi, int s, int dow, int doy) {
    LocalDateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.dayOfWeek = dow,
    t.dayOfYear = doy;
    return t;
}

TEST(Clock, LocalDateFollowsTheTimeZoneOffset) {
    ClockScope scope;
    // 2024-02-29 20:30:15 UTC, a Thursday in a leap year.
    const double instant = 1709238615;
    // Offsets are seconds east of UTC. With 5 * 3600 + 1800, 20:30:15 becomes 02:00:15 on 1 March;
    // January and February have 31 + 29 = 60 days, so that is day 61.
    struct Case {
        int32_t offset;
        LocalDateTime expected;
    } cases[] = {
        {0, Date(2024, 2, 29, 20, 30, 15, 4, 60)},
        {8 * 3600, Date(2024, 3, 1, 4, 30, 15, 5, 61)},      // next day east of UTC
        {-5 * 3600, Date(2024, 2, 29, 15, 30, 15, 4, 60)},
        {-21 * 3600, Date(2024, 2, 28, 23, 30, 15, 3, 59)},  // previous day
        {5 * 3600 + 1800, Date(2024, 3, 1, 2, 0, 15, 5, 61)},
    };
    for (const Case& c : cases) {
        Clock::Set(std::make_unique<FixedClock>(instant, c.offset));
        EXPECT_EQ(Clock::UtcOffset(), c.offset);
        EXPECT_EQ(Clock::LocalSeconds(), instant + c.offset);
        EXPECT_EQ(Clock::LocalNow(), c.expected) << c.offset;
    }
}

TEST(Clock, BreakdownAndFieldsAreInverse) {
    EXPECT_EQ(Clock::Breakdown(0), Date(1970, 1, 1, 0, 0, 0, 4, 1));
    // Time before 1970 has to round down to the day before; rounding toward zero would leave a
    // negative time of day.
    EXPECT_EQ(Clock::Breakdown(-1), Date(1969, 12, 31, 23, 59, 59, 3, 365));
    // 2000 is divisible by 400, so it is a leap year although it ends a century.
    EXPECT_EQ(Clock::Breakdown(951782400), Date(2000, 2, 29, 0, 0, 0, 2, 60));
    EXPECT_EQ(Clock::Breakdown(4102444799), Date(2099, 12, 31, 23, 59, 59, 4, 365));
    EXPECT_EQ(Clock::Breakdown(1.25).millisecond, 250);
    for (double s : {0.0, -1.0, 951782400.0, 1709238615.0, 4102444799.0}) {
        LocalDateTime t = Clock::Breakdown(s);
        // FromFields gets no milliseconds, so the round trip is exact only for whole seconds like
        // these.
        EXPECT_EQ(Clock::FromFields(t.year, t.month, t.day, t.hour, t.minute, t.second), s);
    }
    // Out-of-range fields roll over.
    EXPECT_EQ(Clock::FromFields(2023, 13, 1), Clock::FromFields(2024, 1, 1));
    // Day 0 means the day before the 1st, here the leap day.
    EXPECT_EQ(Clock::FromFields(2024, 3, 0), Clock::FromFields(2024, 2, 29));
}

TEST(Clock, ParsesNowArgument) {
    ClockScope scope;
    ::setenv("TZ", "CST-8", 1);  // eight hours east, no daylight saving
    const double may1 = 1714521600;  // 2024-05-01 00:00 UTC
    // A Z or an offset fixes the instant: 08:00 at +08:00 is 00:00 UTC. A text without one is
    // local, so the bare date is local midnight, eight hours before may1.
    struct Case {
        const char* text;
        double expected;
    } good[] = {
        {"1714521600", may1},
        {"1714521600.5", may1 + 0.5},
        {"2024-05-01T00:00:00Z", may1},
        {"2024-05-01t12:30z", may1 + 12 * 3600 + 1800},
        {"2024-05-01T08:00:00+08:00", may1},
        {"2024-04-30T19:00:00.250-05:00", may1 + 0.25},
        {"2024-05-01 08:00:00+0800", may1},
        {"2024-05-01T08:00:00", may1},  // local by TZ
        {"2024-05-01", may1 - 8 * 3600},
    };
    for (const Case& c : good) {
        std::string error;
        auto v = Clock::Parse(c.text, &error);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << error;
        EXPECT_DOUBLE_EQ(*v, c.expected) << c.text;
    }
    for (const char* bad : {"", "yesterday", "2024-13-01", "2024-05-01T25:00Z", "2024-05-01T10", "2024-05-01Tx",
                            "2024-05-01T10:00+8", "2024-05-01T10:00Zjunk", "12-34"}) {
        std::string error;
        EXPECT_FALSE(Clock::Parse(bad, &error).has_value()) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
    EXPECT_EQ(SystemClock::SystemUtcOffsetAt(may1), 8 * 3600);
}

TEST(Clock, StartedClockAdvancesWithUnscaledEngineTime) {
    ClockScope scope;
    testing::World world(0.02f);
    world.Step(10);
    // Installed after ten steps, which must not count: the clock begins at its given 1000 seconds.
    Clock::Set(std::make_unique<StartedClock>(1000.0));
    EXPECT_DOUBLE_EQ(Clock::Now(), 1000.0);
    Time::SetTimeScale(0.0f);  // game time stands still; the calendar does not
    world.Step(50);
    // 50 steps of 0.02 make one second. The tolerance is there because 0.02f is not exact.
    EXPECT_NEAR(Clock::Now(), 1001.0, 1e-4);
}

}  // namespace
}  // namespace engine
