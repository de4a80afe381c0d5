/*
 * Moves a playhead, held as loopIndex plus a position inside that loop, along a timeline of equal
 * loops. Update advances it by frame time, DriveTo places it from an outside clock, and Goto,
 * Complete and Rewind send it to a chosen spot; all of them go through MoveTo, which renders and
 * fires the step callbacks. Callbacks may kill the tween, so Update and MoveTo test killed again
 * after them. A tween with a parent ignores Kill, Complete, Goto, Rewind and Restart.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Fraction of a loop within which a time counts as that loop's boundary.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// A negative or NaN duration fails the comparison and becomes 0, a length that MoveTo handles
// without dividing.
Tween::Tween(float d) : duration(d > 0 ? d : 0) {}

double Tween::End() const {
    // Negative loops means endless, even at zero duration. Duration 2 with 3 loops ends at 6.
    return loops < 0 ? std::numeric_limits<double>::infinity() : double(duration) * double(loops);
}

double Tween::Span() const { return double(delay) + End(); }

float Tween::Duration(bool includeLoops) const { return includeLoops ? float(End()) : duration; }

float Tween::Elapsed(bool includeLoops) const {
    return includeLoops ? float(double(loopIndex) * duration + position) : float(position);
}

int Tween::CompletedLoops() const { return complete ? loops : loopIndex; }

float Tween::Visual(double pos, int loop) const {
    // Odd yoyo loops run backwards: with duration 2, position 0.5 in loop 1 is drawn at 1.5.
    return float(loopType == LoopType::Yoyo && loop % 2 != 0 ? duration - pos : pos);
}

void Tween::EnsureStarted() {
    if (started) return;
    // Set before the calls below, so a callback that re-enters does not run Startup twice.
    started = true;
    Startup();
    if (onStart) onStart();
}

void Tween::MoveTo(double targetTime, bool jump) {
    double end = End();
    if (duration > 0) {
        // Frame times summed in float fall a hair short of loop ends: treat those as reached.
        double loopsDone = targetTime / duration;
        double nearest = std::round(loopsDone);
        // With duration 0.1, a target of 0.29999999 is 2.9999999 loops, close enough to 3 to be
        // moved onto the boundary.
        if (std::fabs(loopsDone - nearest) < kTimeSlack) targetTime = nearest * duration;
    }
    targetTime = std::max(0.0, std::min(targetTime, end));
    if (duration <= 0) {
        // Zero length: every loop is over as soon as it starts.
        int last = loops < 0 ? loopIndex : loops - 1;
        // Rendered once at the final loop; no step callbacks fire on this path.
        Render(0, 0, last, jump);
        loopIndex = last;
        position = 0;
        return;
    }
    int tl;
    double tp;
    if (targetTime >= end) {
        // The end belongs to the last loop at full length, not to the start of one past it:
        // duration 2, 3 loops and target 6 give loop 2, position 2.
        tl = loops - 1;
        tp = duration;
    } else {
        tl = int(std::floor(targetTime / duration));
        tp = std::max(0.0, targetTime - double(tl) * duration);
    }
    if (jump) {
        // A jump renders once, straight from the old spot to the new one, with no step callbacks
        // for the loops between.
        float before = Visual(position, loopIndex);
        loopIndex = tl;
        position = tp;
        Render(Visual(tp, tl), before, tl, true);
        return;
    }
    // Crosses one boundary at a time, so each loop is drawn at its exact edge before the next
    // begins. Only forward crossings fire onStepComplete.
    while (loopIndex != tl) {
        if (std::abs(tl - loopIndex) > 64) {
            // A huge step: only the last loop boundary gets its callbacks.
            bool ahead = tl > loopIndex;
            // Going from loop 0 to loop 100 continues at loop 99, leaving a single boundary to
            // cross.
            loopIndex = ahead ? tl - 1 : tl + 1;
            position = ahead ? 0.0 : double(duration);
        }
        if (tl > loopIndex) {
            Render(Visual(duration, loopIndex), Visual(position, loopIndex), loopIndex, false);
            if (onStepComplete) onStepComplete();
            if (killed) return;
            int next = loopIndex + 1;
            // A yoyo needs no reset here, because the end of one loop and the start of the next
            // have the same visual position.
            if (loopType != LoopType::Yoyo) Render(Visual(0, next), Visual(duration, loopIndex), next, true);
            loopIndex = next;
            position = 0;
        } else {
            Render(Visual(0, loopIndex), Visual(position, loopIndex), loopIndex, false);
            int prev = loopIndex - 1;
            if (loopType != LoopType::Yoyo) Render(Visual(duration, prev), Visual(0, loopIndex), prev, true);
            loopIndex = prev;
            position = duration;
        }
    }
    Render(Visual(tp, tl), Visual(position, tl), tl, false);
    position = tp;
}

void Tween::FinishIfAtEnd(bool fireCallbacks) {
    if (loops < 0 || complete) return;
    if (loopIndex < loops - 1 || position < duration) return;
    complete = true;
    if (fireCallbacks && onComplete) onComplete();
    // A tween inside a sequence stays alive after completing, since the sequence may drive it
    // again. The killed test keeps onKill from firing twice when onComplete has already killed it.
    if (autoKill && !parent && !killed) {
        killed = true;
        if (onKill) onKill();
    }
}

void Tween::Update(float dt) {
    if (killed || !playing || complete) return;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay - float(kTimeSlack)) return;
        // Time left over from the delay goes into the motion: delay 0.5 reached at 0.53 moves on
        // by 0.03. The clamp covers the slack, which lets the delay end a hair early.
        dt = std::max(0.0f, delayElapsed - delay);
        delayDone = true;
    }
    EnsureStarted();
    if (killed) return;
    MoveTo(double(loopIndex) * duration + position + dt, false);
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed) return;
    FinishIfAtEnd(true);
}

void Tween::DriveTo(double local, bool jump) {
    double t = local - delay;
    if (t < 0) {
        // Driven back into its delay, a started tween returns to its first frame; one that never
        // started is left untouched.
        if (started) MoveTo(0, jump);
        complete = false;
        return;
    }
    EnsureStarted();
    bool was = complete;
    MoveTo(t, jump);
    // Worked out afresh on each call, so driving backwards clears it and a later forward pass can
    // fire onComplete again.
    complete = t >= End();
    if (jump) return;
    if (onUpdate) onUpdate();
    if (complete && !was && onComplete) onComplete();
}

void Tween::Pause() { playing = false; }
void Tween::Play() { playing = true; }
void Tween::TogglePause() { playing = !playing; }

void Tween::Kill(bool completeFirst) {
    if (killed) return;
    if (parent) {
        Log::Warning("Tween::Kill: a tween inside a sequence is controlled by its sequence");
        return;
    }
    // An endless tween has no end to move to, so it is just killed.
    if (completeFirst && !complete && loops >= 0) {
        EnsureStarted();
        delayDone = true;
        MoveTo(End(), false);
        complete = true;
        if (onComplete) onComplete();
    }
    killed = true;
    if (onKill) onKill();
}

void Tween::Complete() {
    if (killed || complete || loops < 0 || parent) return;
    EnsureStarted();
    delayDone = true;
    MoveTo(End(), false);
    if (killed) return;
    if (onUpdate) onUpdate();
    FinishIfAtEnd(true);
}

void Tween::Goto(float time, bool andPlay) {
    if (killed || parent) return;
    EnsureStarted();
    delayDone = true;
    // Cleared first, because FinishIfAtEnd returns early on a complete tween and a jump to the end
    // must be able to complete it again.
    complete = false;
    MoveTo(time, true);
    playing = andPlay;
    if (onUpdate) onUpdate();
    FinishIfAtEnd(true);
}

void Tween::Rewind(bool includeDelay) {
    if (killed || parent) return;
    if (started) MoveTo(0, true);
    loopIndex = 0;
    position = 0;
    complete = false;
    playing = false;
    if (includeDelay) {
        // The delay is waited out again only on request; otherwise delayDone keeps its value.
        delayElapsed = 0;
        delayDone = delay <= 0;
    }
}

void Tween::Restart(bool includeDelay) {
    if (killed || parent) return;
    Rewind(includeDelay);
    // Must follow Rewind, which leaves the tween paused.
    playing = true;
}

}  // namespace engine
