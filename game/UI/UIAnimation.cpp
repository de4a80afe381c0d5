/*
 * Scales a transform up from nothing when its object is enabled and back down when Close is
 * called, raising an event at each end. Both directions go through Run, which keeps the current
 * tween in `running` so that a new run or a disable can kill it first. Opening begins in OnEnable,
 * so activating the object is enough to start it.
 */
#include "game/UI/UIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace VantorGame::UI {

void UIAnimation::Reflect(engine::Reflector& r) {
    r.Field("aniTrans", aniTrans);
    r.Field("OnOpened", OnOpened);
    r.Field("OnClosed", OnClosed);
    r.Method("Close", &UIAnimation::Close);
}

void UIAnimation::Awake() { trans = aniTrans ? aniTrans : engine::Ref<engine::Transform>(transform()); }

void UIAnimation::OnEnable() {
    if (auto* t = trans.Get()) t->SetLocalScale(engine::Vector3(0));
    Run(true);
}

void UIAnimation::OnDisable() {
    // Hidden half-way: the tween must not finish (and raise its event) while hidden.
    if (running && running->IsActive() && !running->IsComplete()) running->Kill(false);
    running.reset();
}

void UIAnimation::Close() {
    // On an inactive object Close does nothing, so OnClosed is not raised either.
    if (!gameObject()->activeInHierarchy()) return;
    Run(false);
}

void UIAnimation::Run(bool opening) {
    if (running && running->IsActive()) running->Kill(false);
    engine::Ref<UIAnimation> self(this);
    // One quick rise: a flash ease with a single flash.
    auto tween = engine::Tweens::Float(0.01f, 1.0f, kSeconds, [self, opening](float v) {
        auto* me = self.Get();
        if (!me || !me->trans) return;
        // Closing mirrors the rising value: v = 0.25 gives a scale of 0.75, and v = 1 gives 0.
        float s = opening ? v : 1.0f - v;
        me->trans->SetLocalScale(engine::Vector3(s));
    });
    tween->SetEase(engine::Ease::InFlash, 1.0f)->SetTarget(this)->OnComplete([self, opening] {
        auto* me = self.Get();
        if (!me) return;
        if (opening) {
            me->OnOpened.Invoke();
            return;
        }
        me->OnClosed.Invoke();
        me->gameObject()->SetActive(false);
    });
    running = tween;
}

void SimpleOnEnable::Reflect(engine::Reflector& r) { r.Field("evt", evt); }

}  // namespace VantorGame::UI
