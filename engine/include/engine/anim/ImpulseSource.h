#pragma once
// Emits camera impulses (a shake along a velocity that dies away over a duration);
// impulse listeners on cameras feel every impulse running.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class ImpulseSource : public Component {
public:
    /// Direction and strength used by GenerateImpulse() with no argument.
    Vector3 defaultVelocity{0, -1, 0};
    float amplitude = 1;
    /// Shake oscillations per second.
    float frequency = 12;
    /// Seconds until the shake is fully at rest.
    float duration = 0.3f;
    /// Metres from the source within which a listener feels the whole shake; 0 with no
    /// dissipation distance: felt in full everywhere (a shake of the camera rig itself).
    float impactRadius = 0;
    /// Metres past the impact radius over which the shake fades out; beyond, none is felt.
    float dissipationDistance = 0;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    void GenerateImpulse();
    void GenerateImpulse(const Vector3& velocity);
    /// The default velocity scaled by `force`.
    void GenerateImpulseWithForce(float force);
};

/// Shake displacement at `t` seconds into an impulse of the given shape (0 once over).
Vector3 ImpulseSignal(const Vector3& velocity, float amplitude, float frequency, float duration, float t);

/// Share of a shake felt `distance` metres from its source: 1 within the impact radius,
/// easing to 0 over the dissipation distance (1 everywhere when both are 0).
float ImpulseReach(float impactRadius, float dissipationDistance, float distance);

}  // namespace engine
