/*
 * Turns two buttons and a countdown into two events, OnRevive and OnGiveUp. Enabling restarts the
 * countdown and attaches the listeners; disabling detaches them. A revive click stops the
 * countdown and asks for a video, whose first callback raises OnRevive and whose second sets the
 * countdown going again.
 */
#include "game/UI/ReviveUI.h"

#include "game/UI/Countdown.h"
#include "game/Utils/GameUtils.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace VantorGame::UI {

void ReviveUI::Reflect(engine::Reflector& r) {
    r.Field("btnRevive", btnRevive);
    r.Field("btnGiveUp", btnGiveUp);
    r.Field("countdown", countdown);
    r.Field("OnRevive", OnRevive);
    r.Field("OnGiveUp", OnGiveUp);
    r.Method("OnReviveClicked", &ReviveUI::OnReviveClicked);
    r.Method("OnGiveUpClicked", &ReviveUI::OnGiveUpClicked);
}

void ReviveUI::OnEnable() {
    if (auto* c = countdown.Get()) {
        // A revive click in an earlier showing may have left the countdown disabled.
        c->SetEnabled(true);
        c->ResetTimer();
        c->OnComplete.AddListener(this, &ReviveUI::OnGiveUpClicked);
    }
    if (auto* b = btnRevive.Get()) b->onClick.AddListener(this, &ReviveUI::OnReviveClicked);
    if (auto* b = btnGiveUp.Get()) b->onClick.AddListener(this, &ReviveUI::OnGiveUpClicked);
}

void ReviveUI::OnDisable() {
    // Mirrors OnEnable: a listener left attached would be added again at the next showing and run
    // twice.
    if (auto* c = countdown.Get()) c->OnComplete.RemoveListener(this, &ReviveUI::OnGiveUpClicked);
    if (auto* b = btnRevive.Get()) b->onClick.RemoveListener(this, &ReviveUI::OnReviveClicked);
    if (auto* b = btnGiveUp.Get()) b->onClick.RemoveListener(this, &ReviveUI::OnGiveUpClicked);
}

void ReviveUI::OnReviveClicked() {
    // The clock stands still while the video plays.
    if (auto* c = countdown.Get()) c->SetEnabled(false);
    // The video can outlast this pop-up, so both callbacks hold a Ref and check it before use.
    engine::Ref<ReviveUI> self(this);
    Utils::GameUtils::ADHelper::ShowVideo([self] { if (auto* s = self.Get()) s->OnRevive.Invoke(); },
                      [self] {
                          if (auto* s = self.Get())
                              if (auto* c = s->countdown.Get()) c->SetEnabled(true);
                      });
}

void ReviveUI::OnGiveUpClicked() { OnGiveUp.Invoke(); }

}  // namespace VantorGame::UI
