/*
 * Turns the component's settings into impulses: the two convenience calls pick a velocity and pass
 * it to the overload that copies settings, world position and engine time into an Impulse for the
 * AnimationSystem. The two free functions are pure formulas, one for the swing over time and one
 * for the loss of strength with distance.
 */
#include "engine/anim/ImpulseSource.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Vector3 ImpulseSignal(const Vector3& velocity, float amplitude, float frequency, float duration, float t) {
    if (t <= 0 || duration <= 0 || t >= duration) return Vector3(0);
    // A sine that starts at rest and fades with the square of the remaining time.
    float fade = 1.0f - t / duration;
    float wave = std::sin(2.0f * 3.14159265358979f * frequency * t);
    // With amplitude 1, frequency 1, duration 2 and t 0.25, wave is 1 and fade 0.875, so the
    // result is about 0.77 of velocity.
    return velocity * (amplitude * wave * fade * fade);
}

float ImpulseReach(float impactRadius, float dissipationDistance, float distance) {
    if (impactRadius <= 0 && dissipationDistance <= 0) return 1;
    if (distance <= impactRadius) return 1;
    // A radius without a fade band cuts off sharply, and the division below never sees zero.
    if (dissipationDistance <= 0) return 0;
    float t = (distance - impactRadius) / dissipationDistance;
    // Negated so that a NaN distance also gives 0.
    if (!(t < 1)) return 0;
    // Eases in and out, so neither edge of the fade shows as a step.
    return 1 - t * t * (3 - 2 * t);
}

void ImpulseSource::Reflect(Reflector& r) {
    r.Field("defaultVelocity", defaultVelocity);
    r.Field("amplitude", amplitude);
    r.Field("frequency", frequency);
    r.Field("duration", duration);
    r.Field("impactRadius", impactRadius);
    r.Field("dissipationDistance", dissipationDistance);
    // The cast selects the overload without arguments.
    r.Method("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
    r.Method("GenerateImpulseWithForce", &ImpulseSource::GenerateImpulseWithForce);
}

void ImpulseSource::GenerateImpulse() { GenerateImpulse(defaultVelocity); }

void ImpulseSource::GenerateImpulseWithForce(float force) { GenerateImpulse(defaultVelocity * force); }

void ImpulseSource::GenerateImpulse(const Vector3& velocity) {
    auto* s = AnimationSystem::Of(this);
    if (!s) {
        Log::Error("ImpulseSource on '" + name() + "': the engine has no AnimationSystem");
        return;
    }
    Impulse imp;
    imp.velocity = velocity;
    imp.origin = transform()->position();
    imp.amplitude = amplitude;
    imp.frequency = frequency;
    imp.duration = duration;
    imp.impactRadius = impactRadius;
    imp.dissipationDistance = dissipationDistance;
    imp.startTime = gameObject()->GetEngine()->time.time;
    s->Emit(imp);
}

}  // namespace engine
