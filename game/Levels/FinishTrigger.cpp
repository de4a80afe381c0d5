/*
 * Reports the win to the play state on the player's first entry and ignores later ones.
 */
#include "game/Levels/FinishTrigger.h"

#include "game/Core/Const.h"
#include "game/Shared/IPlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Levels {

void FinishTrigger::Reflect(engine::Reflector& r) { r.Field("alreadyTriggered", alreadyTriggered); }

void FinishTrigger::OnTriggerEnter(engine::Component* other) {
    if (alreadyTriggered || !other || !other->gameObject()->CompareTag(Core::Const::PlayerTag)) return;
    // Set before the handler runs, so an entry raised during the win cannot report it twice.
    alreadyTriggered = true;
    if (auto* flow = Shared::IPlayState::Instance()) flow->OnGameWinHandler();
}

}  // namespace VantorGame::Levels
