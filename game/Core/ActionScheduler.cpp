/*
 * Hands a character from one action to the next; the old one is still current while its Cancel
 * runs.
 */
#include "game/Core/ActionScheduler.h"

namespace VantorGame::Core {

void ActionScheduler::StartAction(IAction* action) {
    IAction* current = currentAction.Get();
    if (current == action) return;
    if (current) current->Cancel();
    currentAction.Reset(action);
}

}  // namespace VantorGame::Core
