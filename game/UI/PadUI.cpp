#include "game/UI/PadUI.h"

#include "game/Control/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::UI {

void PadUI::Reflect(engine::Reflector& r) {
    r.Field("hint", hint);
    r.Method("OnPointerDown", &PadUI::OnPointerDown);
    r.Method("OnPointerUp", &PadUI::OnPointerUp);
}

void PadUI::Awake() {
    player = engine::Ref<Control::PlayerController>(
        engine::Engine::Current()->FindObjectOfType<Control::PlayerController>());
}

Control::PlayerController* PadUI::Player() {
    // A spy added after the HUD woke (or replaced since) is picked up on the next press.
    if (!player)
        player = engine::Ref<Control::PlayerController>(
            engine::Engine::Current()->FindObjectOfType<Control::PlayerController>());
    return player.Get();
}

void PadUI::OnPointerDown() {
    auto* p = Player();
    if (!p) return;
    p->StartMove();
    // A press the spy ignores (paused, caught) teaches nothing: the hint stays until one walks him.
    if (p->isMoving)
        if (engine::GameObject* h = hint.Get(); h && h->activeSelf()) h->SetActive(false);
}

void PadUI::OnPointerUp() {
    if (auto* p = Player()) p->StopMove();
}

}  // namespace VantorGame::UI
