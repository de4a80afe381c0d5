#pragma once
// The base of every tween: timing (delay, duration, loops), play state, callbacks and
// an optional target whose destruction kills the tween. Tweens are shared: the tween
// system holds the running ones, and a handle kept by game code stays safe to call
// after the tween ends (it just reads as inactive).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenSystem;

/// How a tween repeats: from the start, back and forth, or adding its change each time.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- state ----
    /// False once killed (also after completing with auto-kill on).
    bool IsActive() const { return !killed; }
    /// Active, not paused and not complete (a running delay counts as playing).
    bool IsPlaying() const { return !killed && playing && !complete; }
    bool IsComplete() const { return complete; }
    /// Whether the tween has passed its delay and captured its start values.
    bool IsStarted() const { return started; }
    /// Seconds of one loop, or of every loop (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    /// Seconds played (delay excluded), within the current loop or in total.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const { return delay; }
    int Loops() const { return loops; }
    Object* Target() const { return target.Get(); }
    bool HasTarget() const { return hasTarget; }
    /// True when the tween has a target and that target was destroyed.
    bool TargetGone() const { return hasTarget && !target.Get(); }
    const std::string& Id() const { return id; }

    // ---- control ----
    void Pause();
    void Play();
    void TogglePause();
    /// Ends the tween; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    /// Back to the start (and the delay when asked), playing.
    void Restart(bool includeDelay = true);
    /// Back to the start, paused.
    void Rewind(bool includeDelay = true);
    /// Jumps to the end (not for endless loops) and completes.
    void Complete();
    /// Jumps to `time` seconds (delay excluded, loops included); paused unless `andPlay`.
    void Goto(float time, bool andPlay = false);

protected:
    explicit Tween(float duration);

    /// Captures start values when the tween first plays (after its delay).
    virtual void Startup() {}
    /// Shows the tween at `visual` seconds into a loop, having been at `previous`.
    /// `jump` marks a teleport (a loop restart or Goto) that fires no callbacks.
    virtual void Render(float visual, float previous, int loopIndex, bool jump) = 0;

    float duration;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    bool unscaled = false;
    bool autoKill = true;
    bool hasTarget = false;
    Ref<Object> target;
    std::string id;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

private:
    friend class TweenSystem;
    friend class Sequence;
    template <class D> friend class TweenSettings;

    /// Advances by dt seconds as a top-level tween.
    void Update(float dt);
    /// Drives the tween to `local` seconds of its parent sequence's time (delay included).
    void DriveTo(double local, bool jump);
    /// Seconds the tween covers inside a sequence (delay and loops included).
    double Span() const;
    double End() const;
    void EnsureStarted();
    void MoveTo(double fullTime, bool jump);
    float Visual(double pos, int loop) const;
    void FinishIfAtEnd(bool fireCallbacks);

    int loopIndex = 0;   // the loop being played
    double position = 0; // seconds into that loop
    float delayElapsed = 0;
    bool delayDone = false;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    Sequence* parent = nullptr;
    int64_t createdFrame = -1;
    bool createdDuringAnimate = false;
};

using TweenPtr = std::shared_ptr<Tween>;

/// Chainable settings returning the concrete tween type.
template <class D>
class TweenSettings : public Tween {
public:
    std::shared_ptr<D> SetEase(Ease e) {
        ease = e;
        return Self();
    }
    std::shared_ptr<D> SetEase(Ease e, float overshootOrAmplitude) {
        ease = e;
        overshoot = overshootOrAmplitude;
        return Self();
    }
    std::shared_ptr<D> SetEase(Ease e, float amplitude, float periodValue) {
        ease = e;
        overshoot = amplitude;
        period = periodValue;
        return Self();
    }
    /// Number of loops (-1: endless) and how they repeat.
    std::shared_ptr<D> SetLoops(int count, LoopType type = LoopType::Restart) {
        loops = count == 0 ? 1 : count;
        loopType = type;
        return Self();
    }
    std::shared_ptr<D> SetDelay(float seconds) {
        delay = seconds > 0 ? seconds : 0;
        return Self();
    }
    /// true: runs on real (unscaled) time, unaffected by the time scale.
    std::shared_ptr<D> SetUpdate(bool independentOfTimeScale) {
        unscaled = independentOfTimeScale;
        return Self();
    }
    /// Ties the tween to an object: killing by target finds it, and the tween dies with it.
    std::shared_ptr<D> SetTarget(const Object* obj) {
        target.Reset(const_cast<Object*>(obj));
        hasTarget = obj != nullptr;
        return Self();
    }
    std::shared_ptr<D> SetAutoKill(bool value) {
        autoKill = value;
        return Self();
    }
    std::shared_ptr<D> SetId(std::string value) {
        id = std::move(value);
        return Self();
    }
    std::shared_ptr<D> OnStart(Callback fn) {
        onStart = std::move(fn);
        return Self();
    }
    std::shared_ptr<D> OnUpdate(Callback fn) {
        onUpdate = std::move(fn);
        return Self();
    }
    std::shared_ptr<D> OnStepComplete(Callback fn) {
        onStepComplete = std::move(fn);
        return Self();
    }
    std::shared_ptr<D> OnComplete(Callback fn) {
        onComplete = std::move(fn);
        return Self();
    }
    std::shared_ptr<D> OnKill(Callback fn) {
        onKill = std::move(fn);
        return Self();
    }

protected:
    using Tween::Tween;
    std::shared_ptr<D> Self() { return std::static_pointer_cast<D>(shared_from_this()); }
};

}  // namespace engine
