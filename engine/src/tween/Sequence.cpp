/*
 * Plays child tweens and callbacks along one timeline. The building methods place items by start
 * time and lengthen duration; Render then turns the sequence's own position into a local time for
 * each child and fires the callbacks passed on the way. Tweens must get through Adopt before
 * Place, which makes the sequence their parent and refuses them once it has started, while
 * callbacks skip that check.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence::Sequence() : TweenSettings<Sequence>(0) { ease = Ease::Linear; }

bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween) return false;
    if (started) {
        Log::Error("Sequence: tweens cannot be added once the sequence has started");
        return false;
    }
    if (tween.get() == this || tween->parent || tween->killed || tween->started) {
        Log::Error("Sequence: a tween that is nested, killed, started or the sequence itself cannot be added");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays one loop");
        tween->loops = 1;
    }
    tween->parent = this;
    if (TweenSystem* s = TweenSystem::Current()) s->Detach(tween.get());
    return true;
}

void Sequence::Grow(double end) {
    if (end > duration) duration = float(end);
}

void Sequence::Place(double start, TweenPtr tween) {
    Grow(start + tween->Span());
    // Join reuses this start. Callbacks and intervals do not change it, so a Join after them still
    // runs beside the last tween.
    lastStart = start;
    Item item{start, std::move(tween), nullptr, items.size()};
    // upper_bound puts an item after those with the same start, so ties run in the order they were
    // added.
    auto it = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    items.insert(it, std::move(item));
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) {
    if (Adopt(tween)) Place(duration, std::move(tween));
    return Self();
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) {
    if (Adopt(tween)) Place(lastStart, std::move(tween));
    return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float time, TweenPtr tween) {
    if (Adopt(tween)) Place(std::max(0.0f, time), std::move(tween));
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    Grow(double(duration) + std::max(0.0f, seconds));
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback fn) { return InsertCallback(duration, std::move(fn)); }

std::shared_ptr<Sequence> Sequence::InsertCallback(float time, Callback fn) {
    Item item{std::max(0.0, double(time)), nullptr, std::move(fn), items.size()};
    Grow(item.start);
    auto it = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    items.insert(it, std::move(item));
    return Self();
}

void Sequence::Startup() { fresh = true; }

void Sequence::Render(float visual, float previous, int, bool jump) {
    double len = duration;
    auto eased = [&](float v) {
        if (ease == Ease::Linear || len <= 0) return double(v);
        return double(EaseValue(ease, float(v / len), overshoot, period)) * len;
    };
    double now = eased(visual), before = eased(previous);
    bool forward = now >= before;
    bool includeStart = fresh;
    fresh = false;
    // Copies: a callback may add to the sequence or kill it.
    std::vector<Item> walk = items;
    // On the way back later items go first, so where two tweens change the same thing the earlier
    // one is written last.
    if (!forward || (jump && now < before)) std::reverse(walk.begin(), walk.end());
    for (auto& item : walk) {
        if (killed) return;
        if (!item.tween) {
            if (jump) continue;
            // The range excludes the position left and includes the one reached, so a callback at
            // 0.5 fires once over the steps 0 to 0.5 to 1. includeStart adds the left edge on the
            // first render, without which a callback at 0 would be missed.
            bool crossed = forward ? (item.start > before || (includeStart && item.start == before)) && item.start <= now
                                   : item.start < before && item.start >= now;
            if (crossed && item.callback) item.callback();
            continue;
        }
        Tween& t = *item.tween;
        if (t.TargetGone()) continue;
        double span = t.Span();
        double lo = std::min(now, before), hi = std::max(now, before);
        // Only tweens whose stretch of time was touched move; the others keep their pose.
        if (!jump && (hi < item.start || lo > item.start + span)) continue;
        // A jump leaves tweens it has not reached unstarted, but still drives back those already
        // started.
        if (jump && !t.started && now < item.start) continue;
        // A child at 2 lasting 3 gets 2 when now is 4, and its full 3 when a step overshoots to 6.
        t.DriveTo(std::clamp(now - item.start, 0.0, span), jump);
    }
    // After a jump back to the beginning, callbacks at 0 are due again on the next render.
    if (jump && now <= 0) fresh = true;
}

}  // namespace engine
