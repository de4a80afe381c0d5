#pragma once
// Trauma-based shake for a camera or any object: InduceStress adds trauma (0..1), which
// fades by one per second; while there is trauma the object is offset in position and
// rotation by smooth noise scaled by trauma^TraumaExponent. Only the offset of the last
// frame is taken back each frame, so other motion of the object is kept, and the object
// is back in its unshaken pose once the trauma is gone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace VantorGame::Props {

class StressReceiver : public engine::Component {
public:
    float _trauma = 0;
    engine::Vector3 _lastPosition{0};
    engine::Vector3 _lastRotation{0};
    /// Shake = trauma raised to this power (2: a hard hit shakes much more than a light one).
    float TraumaExponent = 1;
    /// Largest rotation offset per axis, degrees.
    engine::Vector3 MaximumAngularShake{5, 5, 5};
    /// Largest position offset per axis.
    engine::Vector3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    /// Adds trauma, kept within 0..1 (wired from data, e.g. to an explosion).
    void InduceStress(float Stress);
};

}  // namespace VantorGame::Props
