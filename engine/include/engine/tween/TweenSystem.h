#pragma once
// Runs the tweens in step 6 of the frame (OnAnimate), in the order they were made.
// A tween made during a frame before this step shows its start in that frame and
// moves from the next; one whose target was destroyed is dropped without callbacks.
#include <cstdint>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class TweenSystem : public Subsystem {
public:
    void OnAnimate(Engine& engine, float dt) override;

    /// The tween system of the current engine, or null.
    static TweenSystem* Current();

    /// Starts running a tween (the Tweens helpers call this).
    void Add(TweenPtr tween);
    /// Stops running a tween without killing it (it joined a sequence).
    void Detach(const Tween* tween);

    /// Kills the tweens whose target is `target` (or a component of it when it is an
    /// object); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(const Object* target);
    int Play(const Object* target);
    /// Whether a tween of `target` is active (playing only, when asked).
    bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false) const;
    /// Number of active top-level tweens.
    size_t ActiveCount() const;

private:
    bool Matches(const Tween& t, const Object* target) const;
    void Sweep();

    std::vector<TweenPtr> tweens;
    std::vector<TweenPtr> added;  // made while the list is being walked
    bool walking = false;
    Engine* engine = nullptr;
};

}  // namespace engine
