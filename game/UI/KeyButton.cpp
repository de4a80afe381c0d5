/*
 * Accepts a key in TakesKey and presses the button in OnKeyDown, which does not repeat the key,
 * frame or interactable checks.
 */
#include "game/UI/KeyButton.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace VantorGame::UI {

void KeyButton::OnEnable() { shownFrame = engine::Time::frameCount(); }

bool KeyButton::TakesKey(engine::KeyCode key) const {
    if (key != engine::KeyCode::Space && key != engine::KeyCode::Return) return false;
    // Enabled in frame 10, it refuses keys in frame 10 and takes them from 11.
    if (engine::Time::frameCount() <= shownFrame) return false;
    auto* button = GetComponent<engine::Button>();
    return button && button->IsActiveAndInteractable();
}

void KeyButton::OnKeyDown(engine::KeyCode) {
    if (auto* button = GetComponent<engine::Button>()) button->Press();
}

}  // namespace VantorGame::UI
