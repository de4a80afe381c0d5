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
    if (hasWritten && tf->localPosition() == written) tf->SetLocalPosition(written - applied);
    applied = Vector3(0);
    hasWritten = false;
}

void ImpulseListener::ApplyShake(const Vector3& displacement) {
    Transform* tf = transform();
    Vector3 pos = tf->localPosition();
    // When nothing moved the object since the last shake, take that shake off first;
    // otherwise (the brain placed the camera anew) the current position is the rest pose.
    Vector3 rest = hasWritten && pos == written ? pos - applied : pos;
    applied = displacement * gain;
    written = rest + applied;
    hasWritten = true;
    tf->SetLocalPosition(written);
}

}  // namespace engine
