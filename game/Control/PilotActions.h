#pragma once
// What the autopilots do for the player, as actions that can be kept and done again:
// pressing and letting go of the pad, answering a branch choice, pressing a button (at
// its centre on the screen) and going on to the next level or retrying. The autopilots
// perform every action through here, so a recorder hears each one; a replay performs the
// recorded ones with stand-ins that take the pilots' places, and so never runs the
// pilots' own code.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace VantorGame::Control {

class PlayerController;

struct PilotAction {
    enum class Kind : uint8_t {
        PadDown = 1,
        PadUp,
        /// The interface's open branch choice, answered with `index`.
        TakeBranch,
        /// The spy's path answered directly with `index` (no interface offers the page).
        PathBranch,
        /// The button under `position` (screen pixels) is pressed.
        Press,
        NextLevel,
        ReloadLevel,
    };
    Kind kind = Kind::PadDown;
    int32_t index = 0;
    engine::Vector2 position{0};

    /// Whether the spy's pilot does it (the rest are the pages' pilot's).
    bool BySpy() const { return kind <= Kind::PathBranch; }
    bool operator==(const PilotAction&) const = default;
};

class PilotActions {
public:
    /// Raised after each action a pilot performs.
    static engine::Event<const PilotAction&>& onPerformed();

    /// Presses or lets go of the pad for `player`.
    static void Pad(PlayerController& player, bool down);
    /// Answers the interface's open branch choice; false when none is open.
    static bool TakeBranch(int32_t index);
    /// Answers the branch on the spy's own path; false when he has no path.
    static bool PathBranch(PlayerController& player, int32_t index);

    /// A spy action from a record, done the way the pilot did it; false when it could not be.
    static bool PerformSpyAction(PlayerController& player, const PilotAction& action);

    /// Actions due this frame (a replay fills them before the frame); the stand-ins take theirs.
    static std::vector<PilotAction>& Due();
};

/// Takes the spy's autopilot's place in a replay: at the same moment of each frame it does
/// the pad presses and branch answers recorded for that frame.
class ReplayPilot : public engine::Component {
public:
    void Update() override;
    /// Actions due that could not be done (no spy, no choice open), counted for the report.
    int32_t failed = 0;
};

}  // namespace VantorGame::Control
