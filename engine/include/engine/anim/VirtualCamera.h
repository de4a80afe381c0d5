#pragma once
// A virtual camera: a place the main camera can be put. The camera brain shows the
// live one (highest priority; on ties the most recently enabled or prioritised).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

/// Where a camera is and what it sees.
struct CameraPose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class VirtualCamera : public Component {
public:
    int32_t priority = 10;
    /// When set, the camera sits at the target's position plus `followOffset`.
    Ref<Transform> follow;
    /// When set, the camera turns to face the target.
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 0, 0};
    float fieldOfView = 60;
    /// Seconds the position takes to settle on a moving follow target (0: rigid).
    float damping = 0;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Makes this camera the most recent among cameras of equal priority.
    void Prioritize();
    /// Order of the last enable or Prioritize (higher is more recent).
    int64_t ActivationStamp() const { return activationStamp; }
    /// The pose this camera offers now.
    CameraPose State() const;
    /// Moves the camera's own transform after its follow and look-at targets.
    void UpdateRig(float dt);
    /// Whether a brain is showing this camera now.
    bool IsLive() const;

private:
    int64_t activationStamp = 0;
    bool placed = false;
};

}  // namespace engine
