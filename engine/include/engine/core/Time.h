#pragma once
// Frame times of the running engine. Game code reads them through the static
// accessors, which refer to the engine currently ticking (or the last created).

#include <cstdint>

namespace engine {

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float deltaTime = 0;          // scaled, of the current frame (fixed dt inside fixed steps)
    float unscaledDeltaTime = 0;
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;     // `time` when the last scene was loaded
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static int64_t frameCount();
    static float timeScale();
    /// Sets the one global time scale (clamped at 0 from below).
    static void SetTimeScale(float scale);
};

}  // namespace engine
