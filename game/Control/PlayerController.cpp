#include "Control/PlayerController.h"

#include "Managers/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Control {

void PlayerController::Reflect(engine::Reflector& r) {
    r.Field("OnDie", OnDie);
    r.Field("OnRevive", OnRevive);
    r.Field("OnCatched", OnCatched);
    r.Field("OnComplete", OnComplete);
    r.Method("Revive", &PlayerController::Revive);
    r.Method("StartMove", &PlayerController::StartMove);
    r.Method("StopMove", &PlayerController::StopMove);
}

void PlayerController::Awake() { fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>()); }

bool PlayerController::CanMove() const {
    if (isWin || branchMode || isCatched || isDeaded) return false;
    auto* gm = Managers::GameManager::Instance();
    return !(gm && gm->IsGamePause());
}

void PlayerController::StartMove() {
    if (CanMove() && fsm) fsm->Fire("Move");
}

void PlayerController::StopMove() {
    if (CanMove() && fsm) fsm->Fire("Stop");
}

void PlayerController::Revive() {
    if (fsm) fsm->Fire("Revive");
}

}  // namespace VantorGame::Control
