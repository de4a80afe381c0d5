/*
 * Null-tolerant helpers for the buttons of the reward pages, plus a handle on one click listener.
 * The two offering helpers act through the scene's holder, while OwnClick remembers the button and
 * listener id from Set so that Clear removes exactly that listener.
 */
#include "game/Rewards/PopupButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/UI/PlanManager.h"

namespace VantorGame::Rewards {

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

bool IsShown(const engine::Button* button) { return button && button->gameObject()->activeSelf(); }

// Through the scene's pop-up holder, which knows the store flavour; with no holder the
// button simply shows.
void InitButtonImage(engine::Button* button) {
    if (auto* holder = UI::PlanManager::Instance(); holder && button) holder->InitButtonImage(button);
}

void DisplayButton(engine::Button* button) {
    if (auto* holder = UI::PlanManager::Instance(); holder && button) holder->DisplayButton(button);
    else SetShown(button, true);
}

// Clears first, so a second Set replaces the handler instead of adding one; a null target
// therefore just drops the old handler.
void OwnClick::Set(engine::Button* target, std::function<void()> handler) {
    Clear();
    if (!target) return;
    button = engine::Ref<engine::Button>(target);
    id = target->onClick.AddListener(target, std::move(handler));
}

void OwnClick::Clear() {
    if (auto* b = button.Get()) b->onClick.RemoveListener(id);
    button.Reset();
    id = 0;
}

}  // namespace VantorGame::Rewards
