/*
 * Picks which virtual camera pose the real camera shows and writes it to the transform and Camera
 * each late update. Overrides come first, newest on top; without a usable one, the enabled camera
 * with the highest priority wins. A key identifies the source, and a change of key starts a cut or
 * a blend from the last written pose. So releasing an override can blend back to the priority
 * camera.
 */
#include "engine/anim/CameraBrain.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

namespace engine {

void CameraBlendDefinition::Reflect(Reflector& r) {
    r.Field("style", style);
    r.Field("time", time);
}

// Maps blend progress to weight. At 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut
// 0.15625.
float CameraBlendDefinition::Weight(float t) const {
    t = math::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1;
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return CameraPose{a.position * (1 - t) + b.position * t, glm::slerp(a.rotation, b.rotation, t),
                      a.fieldOfView * (1 - t) + b.fieldOfView * t};
}

void CameraBrain::Reflect(Reflector& r) {
    r.Field("defaultBlend", defaultBlend);
    r.Field("ignoreTimeScale", ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    if (auto* s = AnimationSystem::Of(this)) s->brains.Add(this);
}

void CameraBrain::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->brains.Remove(this);
}

// Updates an existing override in place, keeping its rank. An unknown id is not adopted: a new
// entry gets its own id, which the caller must keep for later updates and release.
int CameraBrain::SetCameraOverride(int overrideId, VirtualCamera* from, VirtualCamera* to, float weight) {
    for (auto& o : overrides) {
        if (o.id != overrideId) continue;
        o.from.Reset(from);
        o.to.Reset(to);
        o.weight = weight;
        return o.id;
    }
    int id = nextOverrideId++;
    overrides.push_back(Override{id, Ref<VirtualCamera>(from), Ref<VirtualCamera>(to), weight});
    return id;
}

void CameraBrain::ReleaseCameraOverride(int overrideId) {
    std::erase_if(overrides, [overrideId](const Override& o) { return o.id == overrideId; });
}

// Equal priorities go to the larger activation stamp.
VirtualCamera* CameraBrain::HighestPriorityCamera() const {
    auto* s = AnimationSystem::Of(this);
    if (!s) return nullptr;
    VirtualCamera* best = nullptr;
    for (auto& ref : s->virtualCameras.Snapshot()) {
        VirtualCamera* v = ref.Get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

// Names one camera even mid-mix: to from weight 0.5 up, or when from is gone. An override that has
// lost both cameras is passed over.
VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    for (auto it = overrides.rbegin(); it != overrides.rend(); ++it) {
        VirtualCamera* from = it->from.Get();
        VirtualCamera* to = it->to.Get();
        if (to && (it->weight >= 0.5f || !from)) return to;
        if (from) return from;
    }
    return HighestPriorityCamera();
}

void CameraBrain::UpdateBrain(float scaledDt, float unscaledDt) {
    float dt = ignoreTimeScale ? unscaledDt : scaledDt;
    // What to show: the newest override with a camera left, else the live priority camera.
    const Override* active = nullptr;
    for (auto it = overrides.rbegin(); it != overrides.rend() && !active; ++it)
        if (it->from || it->to) active = &*it;

    CameraPose target;
    int64_t key = 0;
    if (active) {
        VirtualCamera* from = active->from.Get();
        VirtualCamera* to = active->to.Get();
        if (from && to) target = LerpPose(from->State(), to->State(), active->weight);
        else target = (from ? from : to)->State();
        // The key stands for the override, not its cameras, so changing its cameras or weight does
        // not count as a switch.
        key = -int64_t(active->id);
        shown.Reset(ActiveVirtualCamera());
    } else if (VirtualCamera* live = HighestPriorityCamera()) {
        target = live->State();
        key = live->InstanceId();
        shown.Reset(live);
    } else {
        shown.Reset();
        // The transform is left where it was, and hasOutput stays set, so a camera that appears
        // later can blend from that last pose.
        blending = false;
        shownKey = 0;
        return;
    }

    if (key != shownKey) {
        // Timeline shots cut (their clips carry any blending); priority changes blend.
        bool cut = !hasOutput || active || defaultBlend.style == CameraBlendStyle::Cut || defaultBlend.time <= 0;
        blending = !cut;
        blendElapsed = 0;
        // Starts from what was last written, even halfway through another blend, so an interrupted
        // blend doesn't jump back to a camera's full pose.
        blendFrom = output;
        shownKey = key;
    }
    CameraPose pose = target;
    if (blending) {
        // The switching frame already counts: with a time of 2 and dt of 0.5, the first pose is at
        // 0.25.
        blendElapsed += dt;
        float t = blendElapsed / defaultBlend.time;
        if (t >= 1) blending = false;
        else pose = LerpPose(blendFrom, target, defaultBlend.Weight(t));
    }
    Write(pose);
}

void CameraBrain::Write(const CameraPose& pose) {
    output = pose;
    hasOutput = true;
    transform()->SetPosition(pose.position);
    transform()->SetRotation(pose.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
