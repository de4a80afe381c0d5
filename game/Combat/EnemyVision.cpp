/*
 * Tests the vision targets each frame against a cone, a height band and a touch radius, and raises
 * onSeeTarget or onLostTarget. Start spawns the optional cone object and copies the ranges to it;
 * Update shows or hides it and runs DetectVisionTarget while activeVision is set. CanSeePoint
 * holds the sight rule, and CanSeeObject applies it with the full range to decide whether a target
 * is seen and with the near range to grade it. CanTouchObject is a separate test without a ray.
 */
#include "game/Combat/EnemyVision.h"

#include "game/Combat/VisionCone.h"
#include "game/Combat/VisionTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/physics/Physics.h"

namespace VantorGame::Combat {

void EnemyVision::Reflect(engine::Reflector& r) {
    r.Field("vision_angle", vision_angle);
    r.Field("vision_range", vision_range);
    r.Field("touch_range", touch_range);
    r.Field("vision_near_range", vision_near_range);
    r.Field("vision_height_above", vision_height_above);
    r.Field("vision_height_below", vision_height_below);
    r.Field("vision_mask", vision_mask);
    r.Field("activeVision", activeVision);
    r.Field("onSeeTarget", onSeeTarget);
    r.Field("onLostTarget", onLostTarget);
    r.Field("eye", eye);
    r.Field("vision_prefab", vision_prefab);
}

// Detection does not depend on the cone object, so the early returns here leave the vision itself
// working.
void EnemyVision::Start() {
    if (!vision_prefab) return;
    engine::GameObject* go = vision_prefab->Instantiate(*gameObject()->GetEngine(), GetEye(),
                                                        engine::Quaternion(1, 0, 0, 0), transform());
    if (!go) return;  // the prefab logged what is wrong with it
    // A vision prefab that holds a vision of its own would spawn another copy every frame.
    if (go->GetComponentInChildren<EnemyVision>(true)) {
        engine::Log::Error("EnemyVision on '" + name() + "': vision_prefab '" + vision_prefab->RootName() +
                           "' holds an EnemyVision itself (it would spawn a copy every frame); not used");
        go->SetActive(false);  // its vision never starts
        gameObject()->GetEngine()->Destroy(go);
        return;
    }
    auto* cone = go->GetComponent<VisionCone>();
    if (!cone) {
        engine::Log::Error("EnemyVision on '" + name() + "': vision_prefab '" + vision_prefab->RootName() +
                           "' has no VisionCone");
        return;
    }
    vision = engine::Ref<VisionCone>(cone);
    cone->target = engine::Ref<EnemyVision>(this);
    // Copied once: a later change to these fields is not passed on from here.
    cone->vision_angle = vision_angle;
    cone->vision_range = vision_range;
    cone->vision_near_range = vision_near_range;
}

// While activeVision is false no detection runs, so a remembered target is kept and its loss is
// not reported until the vision is on again and fails to see it.
void EnemyVision::Update() {
    VisionCone* cone = vision.Get();
    if (activeVision) {
        // A cone hidden while the vision was off shows again once it sees again.
        if (cone && !cone->gameObject()->activeSelf()) cone->gameObject()->SetActive(true);
        DetectVisionTarget();
    } else if (cone && cone->gameObject()->activeSelf()) {
        cone->gameObject()->SetActive(false);
    }
}

engine::Vector3 EnemyVision::GetEye() const {
    if (auto* e = eye.Get()) return e->position();
    return transform()->position();
}

bool EnemyVision::CanSeeObject(engine::GameObject* obj, float see_range, float see_angle) const {
    if (!obj || !obj->activeInHierarchy()) return false;
    return CanSeePoint(obj->transform()->position(), see_range, see_angle, obj);
}

bool EnemyVision::CanSeePoint(const engine::Vector3& point, float see_range, float see_angle,
                              const engine::GameObject* seen) const {
    const engine::Vector3 from = GetEye();
    const engine::Vector3 d = point - from;
    // With the height dropped, the ray below runs level at eye height and only for the flat
    // distance. Cover lower than the eye does not block it, and walls beyond the point are not
    // reached.
    engine::Vector3 h = d;
    h.y = 0;
    const float flat = engine::math::Magnitude(h);
    // see_angle is the full opening, so 30 allows less than 15 degrees to either side. Range
    // counts flat distance only: with the default limits, a point 9 ahead and 9 below the eye is
    // still in the cone, as 9 is under both 10s.
    const bool inCone = engine::math::Angle(transform()->forward(), h) < see_angle / 2 && flat < see_range &&
                        d.y < vision_height_above && d.y > -vision_height_below;
    // This is the full distance from the eye, height included. It replaces the angle, range and
    // height tests, but not the ray.
    const bool close = engine::math::Magnitude(d) < touch_range;
    if (!(inCone || close)) return false;
    // Straight above or below the eye there is no horizontal line to block.
    if (flat <= 0) return true;
    // Trigger volumes (pickups, finish areas) are not walls.
    auto hit = engine::Physics::Raycast(from, h / flat, flat, vision_mask, engine::QueryTriggerInteraction::Ignore);
    // When `seen` is null there are no own parts to excuse, so any hit blocks the view.
    if (!hit) return true;
    // The target's own parts (its body, its bones, its gun) do not hide it.
    return seen && (hit->gameObject == seen || hit->transform()->IsChildOf(seen->transform()));
}

// Measured from this object's position, not from the eye. With the eye 1.5 up and touch_range 1, a
// target 0.5 away on the ground is about 1.58 from the eye, too far for the close test in
// CanSeePoint, but passes here.
bool EnemyVision::CanTouchObject(engine::GameObject* obj) const {
    if (!obj) return false;
    return engine::math::Distance(obj->transform()->position(), transform()->position()) < touch_range;
}

// CanBeSeen is asked first, so a target that reports itself unseeable is not noticed by touch
// either.
bool EnemyVision::CanSeeVisionTarget(VisionTarget* target) const {
    if (!target || !target->CanBeSeen()) return false;
    engine::GameObject* obj = target->gameObject();
    return CanSeeObject(obj, vision_range, vision_angle) || CanTouchObject(obj);
}

// Tested from the closest grade outwards. GradeFar is the fallback, also for an object that is not
// seen at all, so the grade has meaning only after CanSeeVisionTarget. With the defaults, targets
// in clear view straight ahead at 0.8, 4 and 8 give touch, near and far.
int32_t EnemyVision::GetSeenDistance(engine::GameObject* obj) const {
    if (CanTouchObject(obj)) return GradeTouch;
    if (CanSeeObject(obj, vision_near_range, vision_angle)) return GradeNear;
    return GradeFar;
}

void EnemyVision::DetectVisionTarget() {
    bool found = false;
    const auto& targets = VisionTarget::GetAll();
    // By index: a listener may create targets, which join the end of the list.
    for (size_t i = 0; i < targets.size(); ++i) {
        VisionTarget* t = targets[i];
        if (!CanSeeVisionTarget(t)) continue;
        // Each seen target overwrites the last, so the one latest in the list is remembered. While
        // any target is seen, losing another raises no event.
        seen_character = engine::Ref<VisionTarget>(t);
        found = true;
        onSeeTarget.Invoke(t, GetSeenDistance(t->gameObject()));
    }
    if (!found && seen_character) {
        // The reference is cleared after the event, so listeners can still read seen_character;
        // clearing it keeps the loss from being reported again next frame.
        VisionTarget* lost = seen_character.Get();
        onLostTarget.Invoke(lost);
        seen_character.Reset();
    }
}

}  // namespace VantorGame::Combat
