/*
 * Places a camera by following one target and turning towards another, and reports the resulting
 * pose. The AnimationSystem lists it while it is enabled.
 */
#include "engine/anim/VirtualCamera.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CameraBrain.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Shared by all virtual cameras, so a higher stamp means enabled or prioritized more recently.
int64_t activationCounter = 0;
}

void VirtualCamera::Reflect(Reflector& r) {
    r.Field("priority", priority);
    r.Field("follow", follow);
    r.Field("lookAt", lookAt);
    r.Field("followOffset", followOffset);
    r.Field("fieldOfView", fieldOfView);
    r.Field("damping", damping);
    r.Method("Prioritize", &VirtualCamera::Prioritize);
}

void VirtualCamera::OnEnable() {
    activationStamp = ++activationCounter;
    // Makes the next follow update jump straight to its target instead of gliding from an old
    // position.
    placed = false;
    if (auto* s = AnimationSystem::Of(this)) s->virtualCameras.Add(this);
}

void VirtualCamera::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->virtualCameras.Remove(this);
}

void VirtualCamera::Prioritize() { activationStamp = ++activationCounter; }

CameraPose VirtualCamera::State() const {
    return CameraPose{transform()->position(), transform()->rotation(), fieldOfView};
}

void VirtualCamera::UpdateRig(float dt) {
    Transform* tf = transform();
    if (Transform* target = follow.Get()) {
        Vector3 desired = target->position() + followOffset;
        if (damping > 0 && placed) {
            // Exponential approach: within 1% of the target after `damping` seconds.
            float k = 1.0f - std::exp(-4.6f * dt / damping);
            // With damping 1 and dt 0.1, k is about 0.37. Using the exponential makes the approach
            // to a still target independent of frame rate.
            tf->SetPosition(tf->position() + (desired - tf->position()) * k);
        } else {
            tf->SetPosition(desired);
        }
        placed = true;
    }
    if (Transform* target = lookAt.Get()) {
        // Aims from the position after the follow step.
        Vector3 dir = target->position() - tf->position();
        // Two almost coinciding points give no usable direction, so the rotation is kept.
        if (glm::length(dir) > 1e-5f) tf->SetRotation(math::LookRotation(dir));
    }
}

bool VirtualCamera::IsLive() const {
    auto* s = AnimationSystem::Of(this);
    if (!s) return false;
    for (auto& b : s->brains.Snapshot())
        if (b && b->ActiveVirtualCamera() == this) return true;
    return false;
}

}  // namespace engine
