#include "engine/anim/ImpulseListener.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void ImpulseListener::Reflect(Reflector& r) { r.Field("gain", gain); }

void ImpulseListener::OnEnable() {
    hasWritten = false;
    applied = Vector3(0);
    if (auto* s = AnimationSystem::Of(this)) s->impulseListeners.Add(this);
}

void ImpulseListener::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->impulseListeners.Remove(this);
    // Leave the object unshaken.
    Transform* tf = transform();
    if (hasWritten && tf->localPosition() == written) tf->SetLocalPosition(rest);
    applied = Vector3(0);
    hasWritten = false;
}

Vector3 ImpulseListener::RestPosition() const {
    Transform* tf = transform();
    // The shake is written in local space; take back what is still on the transform.
    bool shaken = hasWritten && tf->localPosition() == written;
    Transform* parent = tf->parent();
    Vector3 offset = shaken ? applied : Vector3(0);
    if (parent) offset = parent->TransformDirection(offset);
    return tf->position() - offset;
}

void ImpulseListener::ApplyShake(const Vector3& displacement) {
    Transform* tf = transform();
    Vector3 pos = tf->localPosition();
    // When nothing moved the object since the last shake, its rest pose is the one
    // remembered; otherwise (the brain placed the camera anew) the current position is.
    if (!hasWritten || pos != written) rest = pos;
    applied = displacement * gain;
    written = rest + applied;
    hasWritten = true;
    tf->SetLocalPosition(written);
}

}  // namespace engine
