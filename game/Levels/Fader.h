#pragma once
// A full-screen cover over the game: opacity 1 hides the picture, 0 shows it. Fades run
// on real time, so slow motion does not stretch them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace VantorGame::Levels {

class Fader final : public engine::Component {
public:
    /// The overlay's group opacity, found at creation.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// The running fade, or none.
    engine::RoutineHandle currentActiveFade;

    void Awake() override;
    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;

    void FadeOutImmediate();
    engine::RoutineHandle FadeOut(float time) { return Fade(1, time); }
    engine::RoutineHandle FadeIn(float time) { return Fade(0, time); }
    /// Stops the running fade and starts one towards `target` from the present opacity;
    /// a whole 0 -> 1 fade takes `time` real seconds.
    engine::RoutineHandle Fade(float target, float time);
    /// Whether `fade` is still the running fade.
    bool IsFading(engine::RoutineHandle fade) const { return fade && currentActiveFade == fade; }
    float Opacity() const;

private:
    engine::Routine FadeRoutine(float target, float time, uint64_t serial);
    void SetOpacity(float alpha);
    uint64_t fadeSerial = 0;
    uint64_t finishedSerial = 0;
};

/// Waits until `fade` of `fader` has ended or was replaced (at once without a fader).
engine::Routine WaitForFade(engine::Ref<Fader> fader, engine::RoutineHandle fade);

}  // namespace VantorGame::Levels
