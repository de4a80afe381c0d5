#pragma once
// The marker over the spy's current target: it follows the target on screen and runs
// its countdown ring down, then removes itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace VantorGame::UI {

class AimIcon : public engine::Component {
public:
    /// Filled image whose fill shows the time left.
    engine::Ref<engine::Image> cdIcon;
    /// Seconds of game time the marker lives.
    float cdCooldownTime = 0.2f;
    /// Game time of the marker's first frame.
    float startTime = 0;
    engine::Ref<engine::Transform> target;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    /// After everything moved this frame: follow the target, or go when it or the time is gone.
    void LateUpdate() override;

    void SetTarget(engine::Transform* value);
};

}  // namespace VantorGame::UI
