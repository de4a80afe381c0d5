#include "Control/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Control {

void PlayerController::Reflect(engine::Reflector& r) {
    r.Field("OnDie", OnDie);
    r.Field("OnRevive", OnRevive);
    r.Field("OnCatched", OnCatched);
    r.Field("OnComplete", OnComplete);
    r.Method("Revive", &PlayerController::Revive);
}

void PlayerController::Awake() { fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>()); }

void PlayerController::Revive() {
    if (fsm) fsm->Fire("Revive");
}

}  // namespace VantorGame::Control
