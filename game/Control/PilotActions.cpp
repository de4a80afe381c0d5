/*
 * Performs the spy's actions and announces each one that succeeds through onPerformed. ReplayPilot
 * takes its entries from the shared Due list and sends them through PerformSpyAction to the same
 * functions, so replayed actions are announced too.
 */
#include "game/Control/PilotActions.h"

#include "engine/core/GameObject.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/LevelPath.h"
#include "game/Shared/IUIPort.h"

namespace VantorGame::Control {

engine::Event<const PilotAction&>& PilotActions::onPerformed() {
    static engine::Event<const PilotAction&> event;
    return event;
}

std::vector<PilotAction>& PilotActions::Due() {
    static std::vector<PilotAction> due;
    return due;
}

void PilotActions::Pad(PlayerController& player, bool down) {
    if (down) player.StartMove();
    else player.StopMove();
    onPerformed().Invoke(PilotAction{down ? PilotAction::Kind::PadDown : PilotAction::Kind::PadUp});
}

// The choice is answered before listeners are told, and an absent interface or choice returns
// false without an announcement.
bool PilotActions::TakeBranch(int32_t index) {
    auto* ui = Shared::IUIPort::Instance();
    auto action = ui ? ui->TakeBranchAction() : nullptr;
    if (!action) return false;
    action(index);
    onPerformed().Invoke(PilotAction{PilotAction::Kind::TakeBranch, index});
    return true;
}

bool PilotActions::PathBranch(PlayerController& player, int32_t index) {
    Levels::LevelPath* path = player.path.Get();
    if (!path) return false;
    path->BranchHandler(index);
    onPerformed().Invoke(PilotAction{PilotAction::Kind::PathBranch, index});
    return true;
}

bool PilotActions::PerformSpyAction(PlayerController& player, const PilotAction& a) {
    switch (a.kind) {
        case PilotAction::Kind::PadDown: Pad(player, true); return true;
        case PilotAction::Kind::PadUp: Pad(player, false); return true;
        case PilotAction::Kind::TakeBranch: return TakeBranch(a.index);
        case PilotAction::Kind::PathBranch: return PathBranch(player, a.index);
        // Button presses and level changes are not spy actions, so they are refused.
        default: return false;
    }
}

void ReplayPilot::Update() {
    auto& due = PilotActions::Due();
    auto* player = GetComponent<PlayerController>();
    for (auto it = due.begin(); it != due.end();) {
        if (!it->BySpy()) {
            ++it;
            continue;
        }
        if (!player || !PilotActions::PerformSpyAction(*player, *it)) ++failed;
        // Erased even after a failure, so an action is tried and counted only once.
        it = due.erase(it);
    }
}

}  // namespace VantorGame::Control
