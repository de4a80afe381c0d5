#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. Tweens added to
// a sequence leave the tween system's list and are driven by the sequence only.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
public:
    Sequence();

    /// Adds a tween at the current end.
    std::shared_ptr<Sequence> Append(TweenPtr tween);
    /// Adds a tween at the start of the last appended or inserted tween.
    std::shared_ptr<Sequence> Join(TweenPtr tween);
    /// Adds a tween at `time` seconds.
    std::shared_ptr<Sequence> Insert(float time, TweenPtr tween);
    /// Adds an empty wait at the end.
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback fn);
    std::shared_ptr<Sequence> InsertCallback(float time, Callback fn);

    size_t ItemCount() const { return items.size(); }

protected:
    void Startup() override;
    void Render(float visual, float previous, int loopIndex, bool jump) override;

private:
    struct Item {
        double start;
        TweenPtr tween;     // null for a callback
        Callback callback;
        size_t order;
    };
    bool Adopt(const TweenPtr& tween);
    void Place(double start, TweenPtr tween);
    void Grow(double end);

    std::vector<Item> items;  // kept sorted by start, then insertion
    double lastStart = 0;
    bool fresh = true;  // the next forward render also fires what sits exactly at its start
};

}  // namespace engine
