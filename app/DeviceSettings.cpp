/*
 * Computes the wait that holds a frame rate, and calls SDL's screen saver switch on the first
 * Apply and on changes.
 */
#include "app/DeviceSettings.h"

#include <SDL.h>

namespace vantor {

double FramePacer::WaitAfterFrame(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        scheduled = false;
        return 0;
    }
    const double period = 1.0 / targetFrameRate;
    // `nextDue` is when the frame that just ended should end.
    if (!scheduled || rate != targetFrameRate || now >= nextDue + period) {
        scheduled = true;
        rate = targetFrameRate;
        nextDue = now + period;
        return 0;
    }
    double wait = nextDue > now ? nextDue - now : 0;
    // Steps from the due time, not from now: at 50 fps a frame due at 1.00 that ends at 1.005
    // waits 0, and the next is still due at 1.02.
    nextDue += period;
    return wait;
}

void ScreenSleep::Apply(const engine::AppSettings& settings) {
    if (applied && awake == settings.screenNeverSleep) return;
    applied = true;
    awake = settings.screenNeverSleep;
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace vantor
