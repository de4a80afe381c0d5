/*
 * Runs the per-frame animation order over component lists that are filled as components enable,
 * with one catch-up pass for those enabled earlier. OnAnimate advances animators, legacy
 * animations and then directors. OnLateUpdate updates virtual camera rigs before the brains that
 * read their state, and hands impulse shake to listeners last. The loops walk snapshots, so a
 * component may join or leave a list while one is running.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

template <class T>
void JoinAll(Engine& engine, ComponentList<T>& list) {
    for (T* c : engine.FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) list.Add(c);
}

// Checked again for each snapshot entry, because an earlier entry's animation event may have
// disabled or destroyed this one since the snapshot was taken.
template <class T>
bool Runs(const Ref<T>& ref) {
    T* c = ref.Get();
    return c && !c->IsDestroying() && c->isActiveAndEnabled();
}

}  // namespace

AnimationSystem* AnimationSystem::Of(const Component* c) {
    GameObject* go = c ? c->gameObject() : nullptr;
    Engine* e = go ? go->GetEngine() : nullptr;
    return e ? e->GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::JoinExisting(Engine& engine) {
    // Components enabled before the system was added join on its first frame.
    joined = true;
    JoinAll(engine, animators);
    JoinAll(engine, legacyAnimations);
    JoinAll(engine, directors);
    JoinAll(engine, virtualCameras);
    JoinAll(engine, brains);
    JoinAll(engine, impulseListeners);
}

void AnimationSystem::OnAnimate(Engine& engine, float dt) {
    if (!joined) JoinExisting(engine);
    lastAnimatedFrame = engine.time.frameCount;
    float unscaled = engine.time.unscaledDeltaTime;
    for (auto& a : animators.Snapshot())
        if (Runs(a)) a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    for (auto& l : legacyAnimations.Snapshot())
        if (Runs(l)) l->Advance(dt);
    for (auto& d : directors.Snapshot())
        if (Runs(d)) d->Advance(dt, unscaled);
}

void AnimationSystem::OnLateUpdate(Engine& engine, float dt) {
    if (!joined) JoinExisting(engine);
    float unscaled = engine.time.unscaledDeltaTime;
    for (auto& v : virtualCameras.Snapshot())
        if (Runs(v)) v->UpdateRig(dt);
    for (auto& b : brains.Snapshot())
        if (Runs(b)) b->UpdateBrain(dt, unscaled);
    double now = engine.time.time;
    // Expiry is inclusive: an impulse started at 10.0 with duration 0.5 is dropped at 10.5. Doing
    // this first means listeners sum only impulses still running.
    std::erase_if(impulses, [now](const Impulse& i) { return now - i.startTime >= i.duration; });
    for (auto& l : impulseListeners.Snapshot())
        if (Runs(l)) l->ApplyShake(ImpulseDisplacement(now, l->RestPosition()));
}

void AnimationSystem::Emit(Impulse impulse) { impulses.push_back(impulse); }

Vector3 AnimationSystem::ImpulseDisplacement(double now, const Vector3& listener) const {
    Vector3 sum(0);
    for (auto& i : impulses) {
        // Reach scales the signal by the listener's distance from the origin; at zero the signal
        // is not evaluated.
        float reach = ImpulseReach(i.impactRadius, i.dissipationDistance, glm::length(listener - i.origin));
        if (reach > 0)
            sum += ImpulseSignal(i.velocity, i.amplitude, i.frequency, i.duration, float(now - i.startTime)) * reach;
    }
    return sum;
}

}  // namespace engine
