/*
 * Supplies wall-clock time through one replaceable clock and converts between Unix seconds and
 * calendar fields. The static Clock calls ask the installed clock for the time and the UTC offset,
 * so replacing it changes both. StartedClock advances with the engine's unscaled time instead of
 * the system clock. Breakdown and FromFields are plain Gregorian arithmetic without any zone,
 * while Parse reads text that names no zone by the system's TZ rules, not by the installed clock.
 */
#include "engine/platform/Clock.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Engine.h"

namespace engine {
namespace {

std::unique_ptr<IClock>& Installed() {
    static std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
    return clock;
}

// Days from 1970-01-01 to a civil date, and back (Howard Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years start in March here, which puts the leap day last: February 2024 becomes month 11 of
    // year 2023.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted first to round down: year
    // -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * mp + 2) / 5 gives the days before month mp counted from March: 0, 31 and 61 for
    // March, April and May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Reverses DaysFromCivil step by step. Day 0 gives era 4, day of era 135080, year of era 369, day
// of year 306 and March-based month 10, which is 1970-01-01.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take the leap days out before dividing by 365; without them days late in the
    // era would land in the wrong year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

double EngineUnscaledTime() {
    Engine* e = Engine::Current();
    return e ? e->time.unscaledTime : 0.0;
}

// A small cursor over the --now text.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool Done() const { return i >= s.size(); }
    // The '\0' at the end makes comparisons with a real character fail, so callers need no
    // separate bounds check.
    char Peek() const { return Done() ? '\0' : s[i]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // Takes exactly `count` digits. On failure the position stays put, but `out` may already hold
    // a partial value.
    bool Digits(int count, int& out) {
        if (i + size_t(count) > s.size()) return false;
        out = 0;
        for (int k = 0; k < count; ++k) {
            char c = s[i + size_t(k)];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        i += size_t(count);
        return true;
    }
};

std::optional<double> Bad(std::string* error, std::string_view text, const char* why) {
    if (error) *error = "bad time \"" + std::string(text) + "\": " + why;
    return std::nullopt;
}

}  // namespace

// ---- clocks

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::UtcOffsetAt(double unixSeconds) const { return SystemUtcOffsetAt(unixSeconds); }

int32_t SystemClock::SystemUtcOffsetAt(double unixSeconds) {
    // localtime_r is not required to read TZ itself, so tzset picks up the current setting first.
    tzset();
    // Rounding down keeps times before 1970 in the right second: -0.5 becomes -1, not 0.
    std::time_t t = std::time_t(std::floor(unixSeconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return int32_t(local.tm_gmtoff);
}

// Remembers the engine time at construction, so Now() returns the start value at that moment and
// counts on from there.
StartedClock::StartedClock(double startUnixSeconds, std::optional<int32_t> fixedUtcOffset)
    : start(startUnixSeconds), engineTimeAtStart(EngineUnscaledTime()), fixedOffset(fixedUtcOffset) {}

double StartedClock::Now() const { return start + (EngineUnscaledTime() - engineTimeAtStart); }

// ---- the facade

void Clock::Set(std::unique_ptr<IClock> clock) {
    // Null brings back the system clock, so Current() has an object to dereference. References
    // obtained from Current() earlier die with the replaced clock.
    Installed() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

IClock& Clock::Current() { return *Installed(); }

double Clock::Now() { return Current().Now(); }

int32_t Clock::UtcOffset() { return Current().UtcOffsetAt(Now()); }

double Clock::LocalSeconds() {
    // The time is read once so that the offset belongs to the same instant it is added to.
    double now = Now();
    return now + Current().UtcOffsetAt(now);
}

LocalDateTime Clock::LocalNow() { return Breakdown(LocalSeconds()); }

LocalDateTime Clock::ToLocal(double unixSeconds) {
    return Breakdown(unixSeconds + Current().UtcOffsetAt(unixSeconds));
}

// Applies no offset: the caller must already have shifted `seconds` into the wanted zone.
LocalDateTime Clock::Breakdown(double seconds) {
    const double whole = std::floor(seconds);
    const int64_t total = int64_t(whole);
    int64_t days = total / 86400;
    int64_t rest = total % 86400;
    // The remainder is negative before 1970, so a day is borrowed: -1 becomes day -1 with 86399
    // seconds left, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = int(rest / 3600);
    out.minute = int(rest / 60 % 60);
    out.second = int(rest % 60);
    // For a tiny negative input such as -1e-20 the difference rounds to 1.0, and the clamp turns
    // 1000 into 999.
    out.millisecond = std::min(999, int((seconds - whole) * 1000.0));
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = int(((days % 7) + 11) % 7);
    out.dayOfYear = int(days - DaysFromCivil(out.year, 1, 1) + 1);
    return out;
}

double Clock::FromFields(int year, int month, int day, int hour, int minute, double second) {
    // Roll months over first so that month 13 is January of the next year.
    int64_t m0 = int64_t(month) - 1;
    // The shift by 11 rounds down for months below 1: month 0 has m0 = -1, giving December of the
    // previous year.
    int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    int64_t m = ((m0 % 12) + 12) % 12 + 1;
    // Days are simply added to the first of the month, so day 0 is the last day of the month
    // before.
    int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
    return double(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// Accepts Unix seconds or a date with optional time, fraction and zone. A minus sign after the
// first character marks a date, so "-5" is a number and "2024-01-05" is not.
std::optional<double> Clock::Parse(std::string_view text, std::string* error) {
    if (text.empty()) return Bad(error, text, "empty");
    // Unix seconds: only digits, an optional sign and one decimal point.
    if (text.find_first_not_of("0123456789.-+") == std::string_view::npos && text.find('-', 1) == std::string_view::npos) {
        double v = 0;
        // from_chars rejects a leading plus sign, so it is stepped over here.
        auto first = text.data() + (text.front() == '+' ? 1 : 0);
        auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v);
        if (ec != std::errc() || ptr != text.data() + text.size()) return Bad(error, text, "not a number");
        return v;
    }
    Cursor c{text};
    int year, month, day, hour = 0, minute = 0, sec = 0;
    double frac = 0;
    if (!c.Digits(4, year) || !c.Eat('-') || !c.Digits(2, month) || !c.Eat('-') || !c.Digits(2, day))
        return Bad(error, text, "expected YYYY-MM-DD");
    if (month < 1 || month > 12 || day < 1 || day > 31) return Bad(error, text, "month or day out of range");
    if (c.Eat('T') || c.Eat('t') || c.Eat(' ')) {
        if (!c.Digits(2, hour) || !c.Eat(':') || !c.Digits(2, minute)) return Bad(error, text, "expected hh:mm");
        if (c.Eat(':')) {
            if (!c.Digits(2, sec)) return Bad(error, text, "expected seconds");
            if (c.Eat('.') || c.Eat(',')) {
                double scale = 0.1;
                bool any = false;
                while (c.Peek() >= '0' && c.Peek() <= '9') {
                    frac += (c.s[c.i++] - '0') * scale;
                    scale /= 10;
                    any = true;
                }
                if (!any) return Bad(error, text, "expected fraction digits");
            }
        }
        // Second 60 is let through for leap seconds; FromFields carries it into the next minute.
        if (hour > 23 || minute > 59 || sec > 60) return Bad(error, text, "time of day out of range");
    }
    double local = FromFields(year, month, day, hour, minute, sec + frac);
    if (c.Done()) {
        // No zone: local time by the TZ rules; the offset depends on the instant itself.
        double guess = local - SystemClock::SystemUtcOffsetAt(local);
        // The first lookup treated the local fields as UTC. Asking again at `guess` corrects the
        // offset when a clock change lies between the two instants.
        return local - SystemClock::SystemUtcOffsetAt(guess);
    }
    if (c.Eat('Z') || c.Eat('z')) {
        if (!c.Done()) return Bad(error, text, "unexpected text after the zone");
        return local;
    }
    char sign = c.Peek();
    if (sign != '+' && sign != '-') return Bad(error, text, "expected Z or a +hh:mm zone");
    ++c.i;
    int oh, om = 0;
    if (!c.Digits(2, oh)) return Bad(error, text, "expected zone hours");
    // Allows +hh, +hhmm and +hh:mm; after a colon the minutes are required.
    if (c.Eat(':') ? !c.Digits(2, om) : (!c.Done() && !c.Digits(2, om))) return Bad(error, text, "expected zone minutes");
    if (!c.Done()) return Bad(error, text, "unexpected text after the zone");
    int offset = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
    // A zone ahead of UTC is subtracted: 12:00+02:00 has offset 7200 and means 10:00 UTC.
    return local - offset;
}

}  // namespace engine
