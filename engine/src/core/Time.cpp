/*
 * Static access to the current engine's clock, falling back to a default TimeState when no engine
 * is current, so reads work without one. Inside a fixed step, deltaTime gives the fixed step
 * length.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
const TimeState& T() {
    static TimeState idle;
    Engine* e = Engine::Current();
    return e ? e->time : idle;
}
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::time() { return float(T().time); }
float Time::unscaledTime() { return float(T().unscaledTime); }
float Time::realtimeSinceStartup() { return float(T().unscaledTime); }
float Time::timeSinceLevelLoad() { return float(T().time - T().levelLoadTime); }
int64_t Time::frameCount() { return T().frameCount; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, and without a current engine the call does nothing.
    if (Engine* e = Engine::Current()) e->time.timeScale = std::max(0.0f, scale);
}

}  // namespace engine
