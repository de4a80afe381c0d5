#pragma once
// A pop-up's scale-in each time it is enabled and its scale-out before it hides.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class Tween;
}  // namespace engine

namespace VantorGame::UI {

class UIAnimation : public engine::Component {
public:
    /// Seconds of the scale-in and of the scale-out.
    static constexpr float kSeconds = 0.2f;

    /// The transform to scale; none: this object's own.
    engine::Ref<engine::Transform> aniTrans;
    /// Raised when the scale-in finished.
    engine::Event<> OnOpened;
    /// Raised when the scale-out finished, just before the object is deactivated.
    engine::Event<> OnClosed;
    /// The transform being scaled (taken at creation).
    engine::Ref<engine::Transform> trans;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdates() const override { return false; }

    /// Scales the pop-up out, then deactivates its object.
    void Close();

private:
    void Run(bool opening);
    std::shared_ptr<engine::Tween> running;
};

/// Raises `evt` whenever its object is enabled.
class SimpleOnEnable : public engine::Component {
public:
    engine::Event<> evt;
    void Reflect(engine::Reflector& r) override;
    void OnEnable() override { evt.Invoke(); }
    bool WantsUpdates() const override { return false; }
};

}  // namespace VantorGame::UI
