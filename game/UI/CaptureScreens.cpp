/*
 * Shows the stored screenshot with two ways out, each running its own callback. Show takes the
 * picture from PlanManager, records that the page was seen, activates it and rewires both buttons
 * for this opening.
 */
#include "game/UI/CaptureScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/UI/PlanManager.h"

namespace VantorGame::UI {

void CaptureScreens::Reflect(engine::Reflector& r) {
    r.Field("_ButtonBack", _ButtonBack);
    r.Field("_ButtonVideo", _ButtonVideo);
    r.Field("_RawImage", _RawImage);
}

bool CaptureScreens::GetCaputreOnce() {
    return engine::Prefs::HasKey(kShownPref) && engine::Prefs::GetInt(kShownPref, 0) == 1;
}

void CaptureScreens::Show(std::function<void()> _action, std::function<void()> _close) {
    PlanManager* plan = PlanManager::Instance();
    // Leaves before the preference is written, so an attempt without a picture does not count as
    // shown.
    if (!plan || !plan->screenShot) return;
    engine::Prefs::SetInt(kShownPref, 1);
    engine::Prefs::Save();
    gameObject()->SetActive(true);
    if (auto* raw = _RawImage.Get()) raw->texture = plan->screenShot;
    engine::Ref<CaptureScreens> self(this);
    if (auto* back = _ButtonBack.Get()) {
        // The buttons outlive one opening; without clearing, callbacks from earlier calls to Show
        // would run too.
        back->onClick.RemoveAllListeners();
        back->onClick.AddListener([self, _close] {
            PlanManager::ClikButtonSound();
            if (auto* page = self.Get()) page->gameObject()->SetActive(false);
            if (_close) _close();
        });
    }
    if (auto* share = _ButtonVideo.Get()) {
        share->onClick.RemoveAllListeners();
        share->onClick.AddListener([self, _action] {
            PlanManager::ClikButtonSound();
            auto* holder = PlanManager::Instance();
            // Handed to ShareVideo so that closing and `_action` wait for it to call back; it
            // captures copies, as this click handler may have returned by then.
            auto done = [self, _action] {
                if (auto* page = self.Get()) page->gameObject()->SetActive(false);
                if (_action) _action();
            };
            // With no manager left, the page still closes and `_action` still runs.
            if (holder) holder->ShareVideo(done);
            else done();
        });
    }
}

}  // namespace VantorGame::UI
