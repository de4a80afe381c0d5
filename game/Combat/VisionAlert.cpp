/*
 * Turns the sightings of one frame into a cone colour and a mark. OnSeeTarget gathers the lowest
 * grade reported by the vision's event, and LateUpdate turns it into the shown state and clears it
 * for the next frame. The mark depends on the vision's seen character instead, so colour and mark
 * can differ.
 */
#include "game/Combat/VisionAlert.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionCone.h"

namespace VantorGame::Combat {
namespace {

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void VisionAlert::Reflect(engine::Reflector& r) {
    r.Field("vision", vision);
    r.Field("mark", mark);
    r.Field("farSightColor", farSightColor);
    r.Field("nearSightColor", nearSightColor);
}

void VisionAlert::Awake() {
    // A reference that was set but whose object has gone is not replaced by the vision on this
    // object.
    if (!vision && !vision.IsGone()) vision.Reset(GetComponent<EnemyVision>());
    if (engine::GameObject* m = mark.Get()) m->SetActive(false);
}

void VisionAlert::Start() {
    if (EnemyVision* v = vision.Get(); v && !listening) {
        v->onSeeTarget.AddListener(this, &VisionAlert::OnSeeTarget);
        listening = true;
    }
}

void VisionAlert::OnSeeTarget(VisionTarget*, int32_t distanceGrade) {
    // Reports of 2 and then 1 leave 1. Negative grades count as 0, and 3 or more stays kNone.
    seenThisFrame = std::min(seenThisFrame, std::max<int32_t>(0, distanceGrade));
}

void VisionAlert::LateUpdate() {
    EnemyVision* v = vision.Get();
    const bool watching = v && v->activeVision;
    grade = watching && seenThisFrame != kNone ? seenThisFrame : -1;
    seenThisFrame = kNone;
    alerted = watching && v->seen_character.Get() != nullptr;
    if (engine::GameObject* m = mark.Get(); m && m->activeSelf() != alerted) m->SetActive(alerted);

    VisionCone* cone = v ? v->vision.Get() : nullptr;
    engine::MeshRenderer* inner = cone ? cone->render.Get() : nullptr;
    if (!inner) return;
    engine::MeshRenderer* outer = cone->render_far.Get();
    // Must be read before the first tint below, or a warning colour would be kept as the calm one.
    if (!haveCalm) {
        calmNear = inner->material.color;
        calmFar = outer ? outer->material.color : calmNear;
        haveCalm = true;
    }
    const engine::Color* hue = grade < 0 ? nullptr : grade <= 1 ? &nearSightColor : &farSightColor;
    inner->material.color = hue ? WithAlpha(*hue, calmNear.a) : calmNear;
    if (outer) outer->material.color = hue ? WithAlpha(*hue, calmFar.a) : calmFar;
}

}  // namespace VantorGame::Combat
