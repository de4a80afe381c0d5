#include "game/Rewards/PopupButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace VantorGame::Rewards {

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

bool IsShown(const engine::Button* button) { return button && button->gameObject()->activeSelf(); }

void InitButtonImage(engine::Button* /*button*/) {}

void DisplayButton(engine::Button* button) { SetShown(button, true); }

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
