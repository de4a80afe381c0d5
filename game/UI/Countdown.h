#pragma once
// A time limit on screen: a fill that empties and the seconds left, driven by one tween
// from 0 to 1 over `duration`. Disabling pauses it, enabling plays it on from where it
// stood, ResetTimer starts it over.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/ValueTween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace VantorGame::UI {

class Countdown : public engine::Component {
public:
    /// Radial or bar fill that empties as time runs out (optional).
    engine::Ref<engine::Image> img;
    /// Time left (optional).
    engine::Ref<engine::Text> text;
    /// Seconds of the countdown.
    float duration = 5;
    /// Time left as a clock ("00:05") when true, as whole seconds ("5") when false.
    bool formatText = false;
    engine::Event<> OnComplete;
    /// The running tween (runtime).
    std::shared_ptr<engine::FloatTween> tw;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdates() const override { return false; }

    void StartTimer();
    /// From the beginning again, delay included.
    void ResetTimer();
    /// Pauses.
    void StopTimer();
    /// Plays on from where it was paused.
    void ResumeTimer();
    void OnTweenComplete();

    /// What the text shows with `left` seconds remaining.
    static std::string RemainingText(float left, bool formatText);

private:
    void Show(float value);
};

}  // namespace VantorGame::UI
