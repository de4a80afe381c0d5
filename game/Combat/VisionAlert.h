#pragma once
// Shows on screen what a soldier's vision finds: the cone takes a warning colour by how
// well he sees the spy (the outer band's grade, or the near one and touch), and a mark
// stands over him while he has the spy in sight.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace VantorGame::Combat {

class EnemyVision;
class VisionTarget;

class VisionAlert : public engine::Component {
public:
    /// The vision watched; the one on this object when none.
    engine::Ref<EnemyVision> vision;
    /// Shown while the vision has a target in sight (the "!" over the soldier).
    engine::Ref<engine::GameObject> mark;
    /// Cone colour while a target is seen in the outer band only (alpha stays the cone's).
    engine::Color farSightColor{1.0f, 0.45f, 0.1f, 1.0f};
    /// Cone colour while a target is inside the near range or touching.
    engine::Color nearSightColor{1.0f, 0.12f, 0.1f, 1.0f};

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// The best (lowest) grade seen this frame: 0 touch, 1 near, 2 far; -1 none.
    int32_t Grade() const { return grade; }
    /// Whether the mark shows.
    bool Alerted() const { return alerted; }

private:
    void OnSeeTarget(VisionTarget* target, int32_t distanceGrade);

    static constexpr int32_t kNone = 3;
    int32_t seenThisFrame = kNone;
    int32_t grade = -1;
    bool alerted = false;
    bool listening = false;
    // The cone's own colours, taken the first time the cone is seen.
    bool haveCalm = false;
    engine::Color calmNear, calmFar;
};

}  // namespace VantorGame::Combat
