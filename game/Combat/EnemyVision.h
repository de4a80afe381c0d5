#pragma once
// What a soldier (or robot) sees: targets inside a horizontal cone with range, angle
// and height limits and a clear line of sight, or within a short touch radius around
// it that needs no line of sight. Every target seen is reported each frame with a
// distance grade; losing the remembered target is reported once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace VantorGame::Combat {

class VisionCone;
class VisionTarget;

class EnemyVision final : public engine::Component {
public:
    /// Distance grades reported with onSeeTarget.
    static constexpr int32_t GradeTouch = 0;
    static constexpr int32_t GradeNear = 1;
    static constexpr int32_t GradeFar = 2;

    /// Full opening angle of the cone, degrees.
    float vision_angle = 30;
    /// Cone length, horizontal distance.
    float vision_range = 10;
    /// Radius around the soldier within which a target is noticed without the cone.
    float touch_range = 1;
    /// Length of the inner cone for the distance grade.
    float vision_near_range = 5;
    /// How far above / below the eye a target may be.
    float vision_height_above = 1;
    float vision_height_below = 10;
    /// Layers the line-of-sight ray tests.
    engine::LayerMask vision_mask = engine::LayerMask(-1);
    /// Vision runs only while true.
    bool activeVision = true;
    /// Every frame, for every target seen, with its distance grade.
    engine::Event<VisionTarget*, int32_t> onSeeTarget;
    /// Once, when the remembered target is no longer seen.
    engine::Event<VisionTarget*> onLostTarget;
    /// Eye point; the object's own position when none.
    engine::Ref<engine::Transform> eye;
    /// Template carrying a VisionCone, spawned at the eye on the first frame.
    std::shared_ptr<engine::Prefab> vision_prefab;
    /// The target seen last.
    engine::Ref<VisionTarget> seen_character;
    /// The cone spawned from vision_prefab.
    engine::Ref<VisionCone> vision;

    EnemyVision() = default;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    engine::Vector3 GetEye() const;
    /// In the cone of `see_range` and `see_angle` (or within touch range of the eye),
    /// active, and not hidden behind anything on vision_mask.
    bool CanSeeObject(engine::GameObject* obj, float see_range, float see_angle) const;
    /// The sight rule itself, for something standing at `point`: in the cone of `see_range`
    /// and `see_angle` within the height band (or within touch range of the eye), and no
    /// collider on vision_mask between, except those of `seen` and its children.
    bool CanSeePoint(const engine::Vector3& point, float see_range, float see_angle,
                     const engine::GameObject* seen) const;
    /// Within touch range of the soldier's own position; no line of sight needed.
    bool CanTouchObject(engine::GameObject* obj) const;
    bool CanSeeVisionTarget(VisionTarget* target) const;
    /// GradeTouch, GradeNear or GradeFar.
    int32_t GetSeenDistance(engine::GameObject* obj) const;
    /// Reports every target seen this frame, or the loss of the remembered one.
    void DetectVisionTarget();
};

}  // namespace VantorGame::Combat
