#pragma once
// Drives the animation area in the frame: animators, legacy clip players and timeline
// players advance in step 6 (OnAnimate); virtual cameras, camera brains and impulse
// listeners run after LateUpdate (OnLateUpdate). Components join while enabled, in the
// order they were enabled, which is the order they are advanced in.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class LegacyAnimation;
class PlayableDirector;
class VirtualCamera;
class CameraBrain;
class ImpulseListener;

/// Components of one kind in the order they joined; safe against joins and leaves
/// while being walked.
template <class T>
class ComponentList {
public:
    void Add(T* c) {
        for (auto& r : items)
            if (r.Get() == c) return;
        items.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(items, [c](const Ref<T>& r) { return r.Raw() == c || !r; });
    }
    /// A copy to walk: callbacks may add or remove members meanwhile.
    std::vector<Ref<T>> Snapshot() const { return items; }
    bool Contains(const T* c) const {
        for (auto& r : items)
            if (r.Get() == c) return true;
        return false;
    }
    size_t Size() const { return items.size(); }

private:
    std::vector<Ref<T>> items;
};

/// One emitted camera impulse.
struct Impulse {
    Vector3 velocity{0};
    Vector3 origin{0};
    float amplitude = 1;
    float frequency = 12;
    float duration = 0.3f;
    double startTime = 0;  // game time of the emission
    float impactRadius = 0;
    float dissipationDistance = 0;
};

class AnimationSystem : public Subsystem {
public:
    void OnAnimate(Engine& engine, float dt) override;
    void OnLateUpdate(Engine& engine, float dt) override;

    /// The system of the engine owning `c`, or null when none was added.
    static AnimationSystem* Of(const Component* c);

    ComponentList<Animator> animators;
    ComponentList<LegacyAnimation> legacyAnimations;
    ComponentList<PlayableDirector> directors;
    ComponentList<VirtualCamera> virtualCameras;
    ComponentList<CameraBrain> brains;
    ComponentList<ImpulseListener> impulseListeners;

    /// Starts an impulse now; listeners feel it until its duration has passed.
    void Emit(Impulse impulse);
    /// Summed shake displacement at game time `now`, felt at `listener`, of the impulses
    /// emitted so far (each weakened by its distance from there).
    Vector3 ImpulseDisplacement(double now, const Vector3& listener) const;
    size_t ActiveImpulseCount() const { return impulses.size(); }
    /// Whether this frame's animation step has already run.
    bool AnimatedThisFrame(const Engine& engine) const { return lastAnimatedFrame == engine.time.frameCount; }

private:
    void JoinExisting(Engine& engine);
    bool joined = false;
    int64_t lastAnimatedFrame = -1;
    std::vector<Impulse> impulses;
};

}  // namespace engine
