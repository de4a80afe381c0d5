#pragma once
// Keeps a character's current action exclusive: starting one cancels the one before.
#include "game/Core/IAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Core {

class ActionScheduler : public engine::Component {
public:
    ActionScheduler() = default;

    bool WantsUpdates() const override { return false; }

    /// Makes `action` current, cancelling the previous one unless it is the same.
    void StartAction(IAction* action);
    /// Cancels the current action and leaves none.
    void CancelCurrentAction() { StartAction(nullptr); }
    /// The running action, or null (also when its component was destroyed).
    IAction* CurrentAction() const { return currentAction.Get(); }

private:
    engine::Ref<IAction> currentAction;
};

}  // namespace VantorGame::Core
