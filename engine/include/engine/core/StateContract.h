#pragma once
// What a component relies on in the state machine on its own object: the state ids its
// handlers compare against and the triggers it fires, declared once as constants and
// reflected (Reflector::MachineContract). Checking data builds each authored graph against
// the contracts of the components beside it, so a renamed state is an error naming the
// file, the object and the id, not a character that silently stops acting.
#include <string_view>
#include <vector>

namespace engine {

struct StateContract {
    /// A transition the code relies on: `trigger` leads from `from` (empty: from any state
    /// the graph allows) to `to`.
    struct Step {
        std::string_view from;
        std::string_view trigger;
        std::string_view to;
    };

    /// The expected entry state; empty when any will do.
    std::string_view entry{};
    /// States the graph must have (each also the entry or some transition's target).
    std::vector<std::string_view> states{};
    /// Triggers the code fires; each must be handled by some transition.
    std::vector<std::string_view> triggers{};
    std::vector<Step> steps{};
};

class StateMachine;

/// Every way `machine` (null: none on the object) falls short of `contract`, as messages
/// naming the ids.
std::vector<std::string> CheckStateContract(const StateContract& contract, const StateMachine* machine);

}  // namespace engine
