/*
 * Compares what a component expects of a StateMachine with how that machine is set up, and returns
 * one message per mismatch. An empty result means the contract is met. The checks read only the
 * machine's configured states, entry state and transitions, so they do not need it to be running.
 * Each message is a phrase without a subject, left for the caller to supply.
 */
#include "engine/core/StateContract.h"

#include <algorithm>
#include <string>

#include "engine/core/StateMachine.h"

namespace engine {

namespace {
std::string Quoted(std::string_view s) {
    std::string out(1, '"');
    out.append(s).push_back('"');
    return out;
}
}  // namespace

std::vector<std::string> CheckStateContract(const StateContract& contract, const StateMachine* machine) {
    std::vector<std::string> faults;
    if (!machine) {
        faults.push_back("relies on a StateMachine on its object, and there is none");
        // Every later check reads the machine, so a missing one yields this single fault.
        return faults;
    }
    const auto& transitions = machine->transitions;
    auto listed = [&](std::string_view id) {
        return std::find(machine->states.begin(), machine->states.end(), id) != machine->states.end();
    };
    // Looks one transition deep: a state counts as entered if it is the entry state or the target
    // of some transition, even when that transition's own source cannot be reached.
    auto entered = [&](std::string_view id) {
        if (machine->entryState == id) return true;
        return std::any_of(transitions.begin(), transitions.end(), [&](const StateTransition& t) { return t.to == id; });
    };
    auto handled = [&](std::string_view trigger) {
        return std::any_of(transitions.begin(), transitions.end(),
                           [&](const StateTransition& t) { return t.trigger == trigger; });
    };

    if (!contract.entry.empty() && machine->entryState != contract.entry)
        faults.push_back("relies on the entry state " + Quoted(contract.entry) + ", and the StateMachine's is " +
                         Quoted(machine->entryState));
    for (std::string_view id : contract.states) {
        // An unlisted state gets only this message, not a second one about never being entered.
        if (!listed(id)) faults.push_back("relies on the state " + Quoted(id) + ", which the StateMachine lacks");
        else if (!entered(id))
            faults.push_back("relies on the state " + Quoted(id) + ", which no transition of the StateMachine enters");
    }
    for (std::string_view trigger : contract.triggers)
        if (!handled(trigger))
            faults.push_back("fires " + Quoted(trigger) + ", which no transition of the StateMachine handles");
    for (const StateContract::Step& step : contract.steps) {
        const bool found = std::any_of(transitions.begin(), transitions.end(), [&](const StateTransition& t) {
            // A step with no source accepts a transition from any state, and an any-state
            // transition serves a step from any source. A step from "Closed" on "Open" to "Opened"
            // is thus met by an AnyState transition with the same trigger and target.
            const bool fromFits = step.from.empty() || t.from == step.from || t.from == StateMachine::AnyState;
            return fromFits && t.trigger == step.trigger && t.to == step.to;
        });
        if (!found)
            faults.push_back("relies on " + Quoted(step.trigger) + " leading " +
                             (step.from.empty() ? std::string() : "from " + Quoted(step.from) + " ") + "to " +
                             Quoted(step.to) + ", and no transition of the StateMachine does");
    }
    return faults;
}

}  // namespace engine
