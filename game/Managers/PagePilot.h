#pragma once
// The pages' side of the pilot actions: a button pressed for the player is kept as the
// point at its centre, and a replay finds the button under that point again; going on to
// the next level or retrying without a button. ReplayPagePilot takes the page
// autopilot's place in a replay.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Control/PilotActions.h"

namespace engine {
class Button;
}

namespace VantorGame::Managers {

class UIManager;

class PagePilot {
public:
    /// Presses `button` and tells the pilot listeners where it was.
    static void Press(engine::Button& button);
    /// The centre of the button's rect in screen pixels, rounded to whole pixels.
    static engine::Vector2 CentreOf(engine::Button& button);
    /// The shown, interactable button under `screen` in `ui`'s scenes (the one whose centre
    /// is nearest when several are), or null.
    static engine::Button* ButtonAt(UIManager& ui, const engine::Vector2& screen);
    /// Goes on to the next level, or reloads this one, for the player.
    static void NextLevel(UIManager& ui);
    static void ReloadLevel(UIManager& ui);
    /// A page action from a record; false when it could not be done (no button there).
    static bool Perform(UIManager& ui, const Control::PilotAction& action);
};

/// Takes the page autopilot's place in a replay: at the same moment of each frame it does
/// the button presses recorded for that frame.
class ReplayPagePilot : public engine::Component {
public:
    void Update() override;
    int32_t failed = 0;
    /// What the last action that could not be done was ("no button at 540,300").
    std::string lastFailure;
};

}  // namespace VantorGame::Managers
