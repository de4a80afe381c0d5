/*
 * Owns the running tweens and steps them on each OnAnimate. During that walk new tweens go to a
 * second list, added, so callbacks can create tweens without disturbing the loop; Sweep afterwards
 * drops killed and parented tweens and takes the new ones over. The control and query methods look
 * through both lists and skip tweens that are killed or belong to a parent.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(TweenPtr tween) {
    if (!tween) return;
    Engine* e = engine ? engine : Engine::Current();
    tween->createdFrame = e ? e->time.frameCount : -1;
    // A tween made during the walk waits in added until the next OnAnimate, so it has already
    // missed this frame's step and must not have another one zeroed.
    tween->createdDuringAnimate = walking;
    (walking ? added : tweens).push_back(std::move(tween));
}

void TweenSystem::Detach(const Tween* tween) {
    auto drop = [tween](const TweenPtr& t) { return t.get() == tween; };
    if (walking) {
        // Leave the slot for the sweep; the walk skips tweens that have a parent.
        std::erase_if(added, drop);
        return;
    }
    std::erase_if(tweens, drop);
    std::erase_if(added, drop);
}

void TweenSystem::OnAnimate(Engine& e, float dt) {
    engine = &e;
    float unscaled = e.time.unscaledDeltaTime;
    int64_t frame = e.time.frameCount;
    walking = true;
    for (size_t i = 0; i < tweens.size(); ++i) {
        TweenPtr t = tweens[i];  // keeps it alive through its callbacks
        // A callback earlier in this same walk may have killed this tween or put it into a
        // sequence.
        if (t->killed || t->parent) continue;
        if (t->TargetGone()) {
            // Its object is gone: no more writes and no callbacks into it.
            t->killed = true;
            continue;
        }
        float step = t->unscaled ? unscaled : dt;
        // Made earlier in this frame: the frame's time had already passed when it began.
        if (t->createdFrame == frame && !t->createdDuringAnimate) step = 0;
        // A step of 0 still matters: a playing tween without a delay starts and renders its first
        // value in this frame.
        t->Update(step);
    }
    walking = false;
    Sweep();
}

void TweenSystem::Sweep() {
    // Runs only with walking false, since erasing would shift the indices the walk relies on.
    std::erase_if(tweens, [](const TweenPtr& t) { return t->killed || t->parent; });
    for (auto& t : added)
        if (!t->killed && !t->parent) tweens.push_back(t);
    added.clear();
}

bool TweenSystem::Matches(const Tween& t, const Object* target) const {
    if (!target || !t.hasTarget) return false;
    Object* own = t.target.Get();
    if (!own) return false;
    if (own == target) return true;
    // A GameObject also matches tweens aimed at one of its components. The reverse does not hold:
    // asking with a component misses tweens aimed at its GameObject.
    if (auto* c = dynamic_cast<Component*>(own)) return c->gameObject() == target;
    return false;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    int n = 0;
    for (auto list : {&tweens, &added}) {
        // Kill runs callbacks that may add or detach tweens, so the loop goes over a copy, whose
        // pointers also keep each tween alive.
        auto copy = *list;
        for (auto& t : copy) {
            if (t->killed || t->parent || !Matches(*t, target)) continue;
            t->Kill(complete);
            ++n;
        }
    }
    // During a walk the killed tweens stay in place, and OnAnimate sweeps them when it is done.
    if (!walking) Sweep();
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    for (auto list : {&tweens, &added}) {
        auto copy = *list;
        for (auto& t : copy) {
            if (t->killed || t->parent) continue;
            t->Kill(complete);
            ++n;
        }
    }
    if (!walking) Sweep();
    return n;
}

// Needs no copy of the lists, because Tween::Pause runs no callbacks. Only tweens that were
// playing are counted.
int TweenSystem::Pause(const Object* target) {
    int n = 0;
    for (auto list : {&tweens, &added})
        for (auto& t : *list)
            if (!t->killed && !t->parent && Matches(*t, target) && t->playing) {
                t->Pause();
                ++n;
            }
    return n;
}

int TweenSystem::Play(const Object* target) {
    int n = 0;
    for (auto list : {&tweens, &added})
        for (auto& t : *list)
            if (!t->killed && !t->parent && Matches(*t, target) && !t->playing) {
                t->Play();
                ++n;
            }
    return n;
}

// Paused tweens count too, unless alsoCheckIfPlaying is set.
bool TweenSystem::IsTweening(const Object* target, bool alsoCheckIfPlaying) const {
    for (auto list : {&tweens, &added})
        for (auto& t : *list)
            if (!t->killed && !t->parent && Matches(*t, target) && (!alsoCheckIfPlaying || t->IsPlaying()))
                return true;
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto list : {&tweens, &added})
        for (auto& t : *list) n += (!t->killed && !t->parent) ? 1 : 0;
    return n;
}

}  // namespace engine
