/*
 * Registers three panels with the debug overlay as callbacks: the state of the running game, the
 * waypoints of the level paths, and buttons that call the ad, offer and review services. Each
 * callback looks up its manager or scene objects when it runs and copes with their absence, so
 * registering the panels needs no loaded level. The path panel draws over the scene through
 * DrawPathGizmos, which places its points with ToOverlay.
 */
#include "app/GameDebugPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/DebugOverlay.h"
#include "game/Levels/LevelPath.h"
#include "game/Managers/GameManager.h"
#include "game/Services/IronManager.h"
#include "game/Utils/GameUtils.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StateMachine.h"

namespace vantor {
namespace {

// A world point in overlay coordinates (top-left origin, the overlay's own size); false
// when it is behind the camera.
bool ToOverlay(const engine::Camera& cam, const engine::Vector3& world, ImVec2& out) {
    engine::Vector3 p = cam.WorldToScreenPoint(world);
    if (p.z <= 0) return false;
    ImVec2 size = ImGui::GetIO().DisplaySize;
    // The camera's pixels and the overlay's units can differ. With a 1600x900 screen and an
    // 800x450 overlay both factors are 0.5, so the point (400, 300) lands at x 200 and, counted
    // from the top, at y 450 - 150 = 300.
    float sx = size.x / float(engine::Screen::width());
    float sy = size.y / float(engine::Screen::height());
    out = ImVec2(p.x * sx, size.y - p.y * sy);
    return true;
}

// The level paths as the designer laid them out: a line from each waypoint to its next,
// a sphere (circle) at each waypoint, the cross point in orange.
void DrawPathGizmos() {
    engine::Engine* eng = engine::Engine::Current();
    engine::Camera* cam = engine::Camera::main();
    if (!eng || !cam) return;
    // The background list is drawn behind the ImGui windows, so the gizmos do not cover the
    // panels.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const ImU32 line = IM_COL32(80, 220, 255, 230);
    const ImU32 point = IM_COL32(255, 255, 255, 230);
    const ImU32 cross = IM_COL32(255, 150, 40, 255);
    for (auto* path : eng->FindObjectsOfType<VantorGame::Levels::LevelPath>()) {
        int32_t n = path->GetMaxWaypoint();
        for (int32_t i = 0; i < n; ++i) {
            engine::Vector3 w = path->GetWaypoint(i);
            ImVec2 a;
            // A waypoint behind the camera loses its circle and the line that starts there; a line
            // that ends at one is dropped by the test on b.
            if (!ToOverlay(*cam, w, a)) continue;
            int32_t j = path->GetNextIndex(i);
            ImVec2 b;
            // A negative index means there is no next waypoint. It is tested first, so GetWaypoint
            // is not called with it.
            if (j >= 0 && ToOverlay(*cam, path->GetWaypoint(j), b)) draw->AddLine(a, b, line, 2.0f);
            ImVec2 edge;
            float radius = 4.0f;
            // The radius comes from projecting a second point, shifted sideways by the gizmo
            // radius: a centre at x 100 and an edge at 112 give 12. It shrinks with distance down
            // to 3, and stays 4 when the edge cannot be projected.
            if (ToOverlay(*cam, w + cam->transform()->right() * VantorGame::Levels::LevelPath::waypointGizmoRadius,
                          edge))
                radius = std::max(3.0f, std::abs(edge.x - a.x));
            draw->AddCircle(a, radius, path->IsCrossPointWaypoint(i) ? cross : point, 16, 2.0f);
        }
    }
}

}  // namespace

void AddGamePanels(DebugOverlay& overlay) {
    overlay.AddPanel("Game flow", [] {
        auto* gm = VantorGame::Managers::GameManager::Instance();
        if (!gm) {
            ImGui::TextDisabled("no GameManager in the scene");
            return;
        }
        static const char* overNames[] = {"running", "won", "failed"};
        // Used as an index into overNames, so the range is tested below and a value outside 0 to 2
        // prints as "?".
        int over = gm->IsGameOver();
        ImGui::Text("started %s, over: %s, paused %s (count %d)", gm->IsGameStart() ? "yes" : "no",
                    over >= 0 && over <= 2 ? overNames[over] : "?", gm->IsGamePause() ? "yes" : "no", gm->pauseCount);
        ImGui::Text("boss soldiers %d / %d dead", gm->BossDeadCount(), gm->BossMaxCount());
        if (auto* fsm = gm->fsm.Get()) ImGui::Text("flow state: %s", fsm->CurrentState().c_str());
    });
    overlay.AddPanel("Level paths", [] {
        // Static because ImGui keeps no copy of a checkbox's value; a plain local would reset the
        // tick on each call.
        static bool show = true;
        ImGui::Checkbox("draw waypoints and segments", &show);
        if (show) DrawPathGizmos();
    });
    // The service test panel: every facade call a feature can make, by hand.
    overlay.AddPanel("Services", [] {
        auto* iron = VantorGame::Services::IronManager::Instance();
        if (!iron) return;
        ImGui::Text("services %s, interstitials shown %d", iron->isInit ? "started" : "not started", iron->AdEventNum);
        // Button is true just in the frame of the click, so one click makes one call.
        if (ImGui::Button("Rewarded video"))
            VantorGame::Utils::GameUtils::ADHelper::ShowVideo([] { engine::Log::Info("service panel: paid out"); },
                                                              [] { engine::Log::Info("service panel: closed"); });
        ImGui::SameLine();
        if (ImGui::Button("Interstitial")) VantorGame::Utils::GameUtils::ADHelper::ShowChaping();
        if (ImGui::Button("Banner top")) iron->showBanner(VantorGame::Services::IronManager::Banner_TOP);
        ImGui::SameLine();
        if (ImGui::Button("Banner bottom")) iron->showBanner(VantorGame::Services::IronManager::Banner_BOTTOM);
        ImGui::SameLine();
        if (ImGui::Button("Hide banner")) iron->bannerVisible(false);
        if (ImGui::Button("Offerwall"))
            iron->showOffer([](int32_t credits) { engine::Log::Info("service panel: " + std::to_string(credits)); });
        ImGui::SameLine();
        if (ImGui::Button("Review")) iron->OpenReview();
        ImGui::SameLine();
        if (ImGui::Button("More games")) iron->MoreGameClick();
    });
}

}  // namespace vantor
