#pragma once
// What the game asks of the device (engine::AppSettings), applied by the app: the frame
// rate cap when the display does not pace frames itself, and the screen saver.
#include "engine/core/Engine.h"

namespace vantor {

/// Paces frames to a target rate on a steady schedule. Pure arithmetic over the times it is
/// given, so the schedule can be checked without a clock.
class FramePacer {
public:
    /// Seconds to wait after a frame that ended at `now` (seconds on any steady clock) so
    /// frames end `1 / targetFrameRate` apart; 0 when the rate is not capped (≤ 0). The
    /// first frame, and one that ends more than a period late, start a new schedule rather
    /// than rushing to catch up.
    double WaitAfterFrame(double now, int targetFrameRate);

private:
    double nextDue = 0;
    bool scheduled = false;
    int rate = 0;
};

/// Applies the screen-saver request whenever it changes (SDL keeps the screen saver
/// disabled while the flag holds).
class ScreenSleep {
public:
    void Apply(const engine::AppSettings& settings);
    /// Whether the screen saver is held off at the moment (as last applied).
    bool heldAwake() const { return awake; }

private:
    bool applied = false;
    bool awake = false;
};

}  // namespace vantor
