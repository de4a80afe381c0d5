/*
 * Shows one page object while the state machine beside it is in the matching state, by listening
 * to its enter and exit events.
 */
#include "game/UI/StatePage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::UI {

void StatePage::Reflect(engine::Reflector& r) {
    r.Field("stateId", stateId);
    r.Field("page", page);
}

void StatePage::Awake() {
    if (auto* fsm = GetComponent<engine::StateMachine>()) {
        fsm->onEnter.AddListener(this, &StatePage::OnEnter);
        fsm->onExit.AddListener(this, &StatePage::OnExit);
    }
    // The page starts hidden and waits for an enter event whose id equals stateId.
    if (auto* p = page.Get()) p->SetActive(false);
}

void StatePage::OnEnter(const engine::State& s) {
    if (s.id == stateId)
        if (auto* p = page.Get()) p->SetActive(true);
}

void StatePage::OnExit(const engine::State& s) {
    if (s.id == stateId)
        if (auto* p = page.Get()) p->SetActive(false);
}

}  // namespace VantorGame::UI
