/*
 * Converts between local times and float stamps and compares calendar dates by year, month and
 * day, so a stamp dated tomorrow is no more today than one dated yesterday.
 */
#include "game/Rewards/DayStamp.h"

#include <cmath>
#include <cstdint>

#include "engine/platform/Clock.h"

namespace VantorGame::Rewards::DayStamp {

float Of(const Tarnix::Shared::DateTime& time) {
    return float(Tarnix::Shared::TarnixUtils::ConvertDateTimeToLong(time));
}

float Now() { return Of(engine::Clock::LocalNow()); }

bool LiesOnToday(float stamp) {
    const auto then = Tarnix::Shared::TarnixUtils::ConvertLongToDateTime(int64_t(std::trunc(double(stamp))));
    const auto now = engine::Clock::LocalNow();
    return then.year == now.year && then.month == now.month && then.day == now.day;
}

}  // namespace VantorGame::Rewards::DayStamp
