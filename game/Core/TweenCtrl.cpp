/*
 * Turns the level's pause and start state into triggers for the state machine on the same object,
 * firing only when the wanted state differs from isPause.
 */
#include "game/Core/TweenCtrl.h"

#include "game/Shared/IPlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Core {

const engine::StateContract& TweenCtrl::Contract() {
    static const engine::StateContract contract{.triggers = {Triggers::Pause, Triggers::Play}};
    return contract;
}

void TweenCtrl::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("isPause", isPause);
}

void TweenCtrl::Start() { fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>()); }

void TweenCtrl::Update() {
    auto* machine = fsm.Get();
    // Outside a level (no game flow) there is no play to follow.
    auto* flow = Shared::IPlayState::Instance();
    if (!machine || !flow) return;
    // A level that has not started counts as paused: with isPause false, that frame fires Pause,
    // and Play follows once the game runs.
    bool hold = flow->IsGamePause() || !flow->IsGameStart();
    // The authored isPause has to match the graph's initial state, since equal values fire
    // nothing.
    if (hold == isPause) return;
    isPause = hold;
    machine->Fire(hold ? Triggers::Pause : Triggers::Play);
}

}  // namespace VantorGame::Core
