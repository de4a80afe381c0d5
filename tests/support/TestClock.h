#pragma once
// A fixed calendar clock for the scope of a test, set by local date and time in a zone,
// with the system clock put back afterwards.
#include <cstdint>
#include <memory>

#include "engine/platform/Clock.h"

namespace engine::testing {

class ScopedClock {
public:
    explicit ScopedClock(int32_t utcOffsetSeconds = 0) : offset(utcOffsetSeconds) {
        auto fixed = std::make_unique<FixedClock>(0, offset);
        clock = fixed.get();
        Clock::Set(std::move(fixed));
    }
    ~ScopedClock() { Clock::Set(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    /// Moves the clock to this local wall time in the clock's zone.
    void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, double second = 0) {
        clock->Set(Clock::FromFields(year, month, day, hour, minute, second) - offset);
    }
    void Advance(double seconds) { clock->Advance(seconds); }
    /// Changes the zone; the instant stays.
    void SetZone(int32_t utcOffsetSeconds) {
        offset = utcOffsetSeconds;
        clock->SetUtcOffset(offset);
    }

private:
    FixedClock* clock = nullptr;
    int32_t offset;
};

}  // namespace engine::testing
