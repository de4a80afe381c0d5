/*
 * Update turns the trauma left by InduceStress into a position and rotation offset on the local
 * transform. _lastPosition and _lastRotation hold the offset now contained in the pose, so they
 * must change together with it: each shaking frame swaps the old offset for the new one, and the
 * first frame without shake removes the rest.
 */
#include "game/Props/StressReceiver.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VantorGame::Props {

void StressReceiver::Reflect(engine::Reflector& r) {
    r.Field("TraumaExponent", TraumaExponent);
    r.Field("MaximumAngularShake", MaximumAngularShake);
    r.Field("MaximumTranslationShake", MaximumTranslationShake);
    r.Method("InduceStress", &StressReceiver::InduceStress);
}

// Hits add up but saturate: 0.7 and then 0.6 gives 1, not 1.3.
void StressReceiver::InduceStress(float Stress) { _trauma = engine::math::Clamp(_trauma + Stress, 0.0f, 1.0f); }

void StressReceiver::Update() {
    engine::Transform* t = transform();
    const float shake = std::pow(_trauma, TraumaExponent);
    if (shake > 0) {
        const float time = float(engine::Time::time()) * 25;
        // Maps noise from 0..1 to -1..1 so the shake goes both ways; the six seeds give each axis
        // its own curve.
        auto n = [time](float seed) { return 2 * engine::math::PerlinNoise(seed, time) - 1; };
        const engine::Vector3 position = shake * engine::Vector3(MaximumTranslationShake.x * n(0), MaximumTranslationShake.y * n(1),
                                                                 MaximumTranslationShake.z * n(2));
        const engine::Vector3 rotation =
            shake * engine::Vector3(MaximumAngularShake.x * n(3), MaximumAngularShake.y * n(4), MaximumAngularShake.z * n(5));
        t->SetLocalPosition(t->localPosition() + position - _lastPosition);
        // The offsets are composed as rotations: adding them to the Euler angles read back
        // from the pose can jump between equivalent angle triples near a pitch of 90.
        t->SetLocalRotation(t->localRotation() * glm::inverse(engine::math::Euler(_lastRotation)) *
                            engine::math::Euler(rotation));
        _lastPosition = position;
        _lastRotation = rotation;
        // Fades after the offset is applied, so a fresh hit shows at full strength first.
        _trauma = engine::math::Clamp(_trauma - engine::Time::deltaTime(), 0.0f, 1.0f);
    } else if (_lastPosition != engine::Vector3(0) || _lastRotation != engine::Vector3(0)) {
        t->SetLocalPosition(t->localPosition() - _lastPosition);
        t->SetLocalRotation(t->localRotation() * glm::inverse(engine::math::Euler(_lastRotation)));
        _lastPosition = engine::Vector3(0);
        _lastRotation = engine::Vector3(0);
    }
}

}  // namespace VantorGame::Props
