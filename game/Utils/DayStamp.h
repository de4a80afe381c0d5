#pragma once
// The day stamp the daily counters and reward pages store: seconds from the local epoch
// (1970-01-01 00:00 UTC read in the clock's zone) to a local time, kept as a 32-bit float.
// Present-day stamps therefore land on multiples of 128 s, so a stamp taken within a
// minute of midnight can read back as the next day; that is how stored stamps have
// always behaved and every reader shares this one rule.
#include <cstdint>

#include "engine/platform/Clock.h"

namespace VantorGame::Utils {

class DayStamp {
public:
    /// The stamp of the clock's current local time.
    static float Now();
    /// The stamp of local seconds since 1970-01-01 00:00 (as `Clock::LocalSeconds` gives).
    static float OfLocalSeconds(double localSeconds);
    /// The stamp of a local date-time.
    static float Of(const engine::LocalDateTime& local);
    /// The stamp truncated to whole seconds. NaN reads as 0 (the epoch) and infinities
    /// clamp, so a tampered preference cannot make the conversion undefined.
    static int64_t WholeSeconds(float stamp);
    /// The local time a stamp reads back as.
    static engine::LocalDateTime ReadBack(float stamp);
    /// Whether the stamp reads back on the current local calendar date.
    static bool IsToday(float stamp);
};

}  // namespace VantorGame::Utils
