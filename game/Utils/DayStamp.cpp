#include "game/Utils/DayStamp.h"

#include <algorithm>
#include <cmath>

#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Utils {

namespace {
/// Far beyond any calendar the readers accept; TarnixUtils clamps to years 1..9999.
constexpr double kLimit = 4.0e14;
}  // namespace

float DayStamp::OfLocalSeconds(double localSeconds) {
    // The local epoch takes the zone's offset at 1970, the local time the offset now.
    const double epochLocal = double(engine::Clock::Current().UtcOffsetAt(0));
    return float(localSeconds - epochLocal);
}

float DayStamp::Of(const engine::LocalDateTime& t) {
    return OfLocalSeconds(engine::Clock::FromFields(t.year, t.month, t.day, t.hour, t.minute,
                                                    t.second + t.millisecond / 1000.0));
}

float DayStamp::Now() { return OfLocalSeconds(engine::Clock::LocalSeconds()); }

int64_t DayStamp::WholeSeconds(float stamp) {
    if (std::isnan(stamp)) return 0;
    const double clamped = std::clamp(double(stamp), -kLimit, kLimit);
    return int64_t(std::trunc(clamped));
}

engine::LocalDateTime DayStamp::ReadBack(float stamp) {
    return Tarnix::Shared::TarnixUtils::ConvertLongToDateTime(WholeSeconds(stamp));
}

bool DayStamp::IsToday(float stamp) {
    const engine::LocalDateTime then = ReadBack(stamp);
    const engine::LocalDateTime now = engine::Clock::LocalNow();
    return then.year == now.year && then.month == now.month && then.day == now.day;
}

}  // namespace VantorGame::Utils
