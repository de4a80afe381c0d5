#pragma once
// The reward pages' day stamp: seconds from 1970-01-01 00:00 (read in the epoch's zone
// offset) to a local time, kept as a 32-bit float; a stamp lies on today when its local
// calendar date is today's.
#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Rewards::DayStamp {

/// The stamp of a local date and time.
float Of(const Tarnix::Shared::DateTime& time);
/// The stamp of now.
float Now();
/// Whether a stamp's calendar date is today's (0, the absent stamp, never is).
bool LiesOnToday(float stamp);

}  // namespace VantorGame::Rewards::DayStamp
