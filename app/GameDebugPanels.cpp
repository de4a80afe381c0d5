#include "GameDebugPanels.h"

#include <imgui.h>

#include "DebugOverlay.h"
#include "Managers/GameManager.h"
#include "engine/core/StateMachine.h"

namespace vantor {

void AddGamePanels(DebugOverlay& overlay) {
    overlay.AddPanel("Game flow", [] {
        auto* gm = VantorGame::Managers::GameManager::Instance();
        if (!gm) {
            ImGui::TextDisabled("no GameManager in the scene");
            return;
        }
        static const char* overNames[] = {"running", "won", "failed"};
        int over = gm->IsGameOver();
        ImGui::Text("started %s, over: %s, paused %s (count %d)", gm->IsGameStart() ? "yes" : "no",
                    over >= 0 && over <= 2 ? overNames[over] : "?", gm->IsGamePause() ? "yes" : "no", gm->pauseCount);
        ImGui::Text("boss soldiers %d / %d dead", gm->BossDeadCount(), gm->BossMaxCount());
        if (auto* fsm = gm->fsm.Get()) ImGui::Text("flow state: %s", fsm->CurrentState().c_str());
    });
}

}  // namespace vantor
