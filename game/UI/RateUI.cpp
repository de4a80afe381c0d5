/*
 * Joins two buttons to their outcomes: the first hides the pop-up and raises OnRate, the second
 * closes it, with an animation where there is one.
 */
#include "game/UI/RateUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/UI/UIAnimation.h"

namespace VantorGame::UI {

void RateUI::Reflect(engine::Reflector& r) {
    r.Field("rateBtn1", rateBtn1);
    r.Field("rateBtn2", rateBtn2);
    r.Field("OnRate", OnRate);
}

void RateUI::OnEnable() {
    // Each showing enables the component again; a second set of listeners would raise OnRate twice
    // for one click.
    if (wired) return;
    wired = true;
    if (auto* b = rateBtn1.Get()) b->onClick.AddListener(this, &RateUI::Rate);
    if (auto* b = rateBtn2.Get()) b->onClick.AddListener(this, &RateUI::Close);
}

void RateUI::Rate() {
    gameObject()->SetActive(false);
    OnRate.Invoke();
}

void RateUI::Close() {
    if (auto* anim = GetComponent<UIAnimation>()) anim->Close();
    else gameObject()->SetActive(false);
}

}  // namespace VantorGame::UI
