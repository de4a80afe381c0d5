#pragma once
// The calendar clock: Unix seconds and the local time-zone offset, behind an
// injectable interface. The app installs the system clock (or a start time given with
// --now); tests install a FixedClock. Game logic reads dates only through here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A calendar date and time of day.
struct LocalDateTime {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
    int dayOfYear = 1;  // 1..366
    bool operator==(const LocalDateTime&) const = default;
};

class IClock {
public:
    virtual ~IClock() = default;
    /// Seconds since 1970-01-01 00:00 UTC.
    virtual double Now() const = 0;
    /// Local time minus UTC, in seconds, at the given instant.
    virtual int32_t UtcOffsetAt(double unixSeconds) const = 0;
};

/// The device clock and the TZ rules of the process (only the app uses it).
class SystemClock : public IClock {
public:
    double Now() const override;
    int32_t UtcOffsetAt(double unixSeconds) const override;
    /// Offset of the process's TZ rules at an instant (what localtime reports).
    static int32_t SystemUtcOffsetAt(double unixSeconds);
};

/// A clock that stands still until moved; with a fixed offset. For tests.
class FixedClock : public IClock {
public:
    explicit FixedClock(double now = 0, int32_t utcOffsetSeconds = 0) : now(now), offset(utcOffsetSeconds) {}
    double Now() const override { return now; }
    int32_t UtcOffsetAt(double) const override { return offset; }
    void Set(double unixSeconds) { now = unixSeconds; }
    void Advance(double seconds) { now += seconds; }
    void SetUtcOffset(int32_t seconds) { offset = seconds; }

private:
    double now;
    int32_t offset;
};

/// Starts at a given instant and advances with the current engine's unscaled time
/// (the app's --now); the offset follows the process's TZ rules.
class StartedClock : public IClock {
public:
    /// With `fixedUtcOffset` the zone stays at that offset (a replay keeps the zone it was recorded in).
    explicit StartedClock(double startUnixSeconds, std::optional<int32_t> fixedUtcOffset = std::nullopt);
    double Now() const override;
    int32_t UtcOffsetAt(double unixSeconds) const override {
        return fixedOffset ? *fixedOffset : SystemClock::SystemUtcOffsetAt(unixSeconds);
    }

private:
    double start;
    double engineTimeAtStart;
    std::optional<int32_t> fixedOffset;
};

class Clock {
public:
    /// Installs a clock; null puts the system clock back.
    static void Set(std::unique_ptr<IClock> clock);
    static IClock& Current();

    /// Unix seconds now.
    static double Now();
    /// Local offset from UTC in seconds, now.
    static int32_t UtcOffset();
    /// Local time now as seconds since 1970-01-01 00:00 local.
    static double LocalSeconds();
    /// Local calendar date and time now.
    static LocalDateTime LocalNow();
    /// Local calendar date and time of an instant.
    static LocalDateTime ToLocal(double unixSeconds);

    /// Calendar breakdown of seconds since 1970-01-01 00:00 (proleptic Gregorian, no zone).
    static LocalDateTime Breakdown(double seconds);
    /// Seconds since 1970-01-01 00:00 of a calendar date and time (inverse of Breakdown;
    /// fields out of range roll over, day of week and day of year are ignored).
    static double FromFields(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

    /// Parses a --now value: Unix seconds ("1714560000", "1714560000.5") or ISO 8601
    /// ("2024-05-01T12:30:00Z", "2024-05-01 12:30:00+08:00", "2024-05-01"); a time with
    /// no zone is local by the process's TZ rules. Empty optional (with `error`) when bad.
    static std::optional<double> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
