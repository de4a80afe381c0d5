#include "game/UI/KeyButton.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"

namespace VantorGame::UI {

void KeyButton::OnEnable() { shownFrame = engine::Time::frameCount(); }

void KeyButton::Update() {
    if (engine::Time::frameCount() <= shownFrame) return;
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space) && !engine::Input::GetKeyDown(engine::KeyCode::Return))
        return;
    if (auto* button = GetComponent<engine::Button>(); button && button->IsActiveAndInteractable()) button->Press();
}

}  // namespace VantorGame::UI
