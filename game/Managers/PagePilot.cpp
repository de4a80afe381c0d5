/*
 * Presses the interface's buttons for automatic play and carries out due actions again. Press,
 * NextLevel and ReloadLevel each act first and then announce the act through PilotActions; a press
 * carries the rounded centre of its button. Replay goes the other way: Perform finds a button
 * under the given position and presses it. Perform uses the same three methods, so a replayed
 * action is announced as well.
 */
#include "game/Managers/PagePilot.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/Managers/UIManager.h"

namespace VantorGame::Managers {

using Control::PilotAction;
using Control::PilotActions;

engine::Vector2 PagePilot::CentreOf(engine::Button& button) {
    auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return engine::Vector2(0);
    // Corners 0 and 2 are diagonally opposite, so their average is the centre. With x at 100 and
    // 205 that gives 152.5, which rounds to 153.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::Vector2(std::round(centre.x), std::round(centre.y));
}

void PagePilot::Press(engine::Button& button) {
    // Where it is before the press: pressing may hide it or change the page.
    const engine::Vector2 at = CentreOf(button);
    button.Press();
    PilotActions::onPerformed().Invoke(PilotAction{PilotAction::Kind::Press, 0, at});
}

engine::Button* PagePilot::ButtonAt(UIManager& ui, const engine::Vector2& screen) {
    engine::Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Any shown button: pop-ups of the page holder sit outside the interface's own object.
    for (engine::Button* button : ui.gameObject()->GetEngine()->FindObjectsOfType<engine::Button>()) {
        if (!button->IsActiveAndInteractable() || button->gameObject()->IsDestroying()) continue;
        auto* rect = button->GetComponent<engine::RectTransform>();
        if (!rect || !engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screen)) continue;
        const float d = glm::length(CentreOf(*button) - screen);
        // Where buttons overlap, the one whose centre is nearest to the point wins; at equal
        // distance the strict comparison keeps the one found first.
        if (d < bestDistance) {
            best = button;
            bestDistance = d;
        }
    }
    return best;
}

void PagePilot::NextLevel(UIManager& ui) {
    ui.NextLevel();
    PilotActions::onPerformed().Invoke(PilotAction{PilotAction::Kind::NextLevel});
}

void PagePilot::ReloadLevel(UIManager& ui) {
    ui.ReloadLevel();
    PilotActions::onPerformed().Invoke(PilotAction{PilotAction::Kind::ReloadLevel});
}

bool PagePilot::Perform(UIManager& ui, const PilotAction& a) {
    switch (a.kind) {
        case PilotAction::Kind::Press:
            if (engine::Button* button = ButtonAt(ui, a.position)) {
                Press(*button);
                return true;
            }
            return false;
        case PilotAction::Kind::NextLevel: NextLevel(ui); return true;
        case PilotAction::Kind::ReloadLevel: ReloadLevel(ui); return true;
        default: return false;
    }
}

void ReplayPagePilot::Update() {
    auto& due = PilotActions::Due();
    auto* ui = GetComponent<UIManager>();
    // The index moves on only past the spy's entries, which stay in the list. An erase shifts the
    // next entry into place i, so advancing there too would skip one.
    for (size_t i = 0; i < due.size();) {
        if (due[i].BySpy()) {
            ++i;
            continue;
        }
        // Copied because the erase ends the element's life in the list. The entry is gone before
        // Perform runs, so a failed action is counted once and not tried again.
        const PilotAction a = due[i];
        due.erase(due.begin() + std::ptrdiff_t(i));
        if (!ui || !PagePilot::Perform(*ui, a)) {
            ++failed;
            lastFailure = a.kind == PilotAction::Kind::Press
                              ? "no button at " + std::to_string(int(a.position.x)) + "," + std::to_string(int(a.position.y))
                              : "no interface";
        }
    }
}

}  // namespace VantorGame::Managers
