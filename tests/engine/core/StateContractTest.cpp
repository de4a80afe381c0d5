/*
 * Checks CheckStateContract, which compares the states, triggers and steps a contract relies on
 * with a StateMachine's graph and returns one message per shortfall. A table of matching and
 * altered graphs is loaded into a machine; the number of messages must agree, and each expected
 * fragment must occur in one of them. A last test passes no machine at all.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"

namespace {

// An owner's contract as controllers write theirs.
const engine::StateContract kContract{
    .entry = "idle",
    .states = {"idle", "walk"},
    .triggers = {"Go", "Halt"},
    .steps = {{"", "Go", "walk"}, {"walk", "Halt", "idle"}},
};

TEST(StateContract, EachShortfallOfTheGraphIsNamed) {
    struct Case {
        const char* name;
        std::string entry;
        std::vector<std::string> states;
        std::vector<engine::StateTransition> transitions;
        std::vector<std::string> faults;  // each must be found, as a part of one message
    };
    const std::vector<engine::StateTransition> full = {{"idle", "Go", "walk"}, {"walk", "Halt", "idle"}};
    const Case cases[] = {
        {"the graph as relied on", "idle", {"idle", "walk"}, full, {}},
        {"any-state transitions count", "idle", {"idle", "walk"}, {{"*", "Go", "walk"}, {"*", "Halt", "idle"}}, {}},
        {"other entry", "walk", {"idle", "walk"}, full, {"entry state \"idle\""}},
        {"state renamed", "idle", {"idle", "run"}, {{"idle", "Go", "run"}, {"run", "Halt", "idle"}},
         {"state \"walk\", which the StateMachine lacks", "\"Go\" leading to \"walk\"", "\"Halt\" leading from \"walk\""}},
        {"state listed but never entered", "idle", {"idle", "walk"}, {{"walk", "Halt", "idle"}},
         {"state \"walk\", which no transition", "fires \"Go\"", "\"Go\" leading to \"walk\""}},
        {"trigger renamed", "idle", {"idle", "walk"}, {{"idle", "Go", "walk"}, {"walk", "Stop", "idle"}},
         {"fires \"Halt\"", "\"Halt\" leading from \"walk\" to \"idle\""}},
        {"step from the wrong state", "idle", {"idle", "walk"}, {{"idle", "Go", "walk"}, {"idle", "Halt", "idle"}},
         {"\"Halt\" leading from \"walk\" to \"idle\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps one row's machine from the next. It is never stepped, so the
        // graph is judged as configured, before any state is entered.
        engine::testing::World w;
        auto* fsm = w.Create("Owner")->AddComponent<engine::StateMachine>();
        fsm->entryState = c.entry;
        fsm->states = c.states;
        fsm->transitions = c.transitions;
        std::vector<std::string> found = engine::CheckStateContract(kContract, fsm);
        // The count catches surplus messages. For the rows with no faults it is the sole check,
        // since the loop below then has nothing to look for.
        EXPECT_EQ(found.size(), c.faults.size());
        for (const std::string& fault : c.faults) {
            bool seen = false;
            // A substring match leaves the rest of the wording free to change.
            for (const std::string& f : found) seen = seen || f.find(fault) != std::string::npos;
            EXPECT_TRUE(seen) << "missing: " << fault;
        }
    }
}

TEST(StateContract, NoMachineBesideTheOwnerIsOneFault) {
    // A null machine must give a single message, not one for each state, trigger and step.
    auto found = engine::CheckStateContract(kContract, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("no"), std::string::npos);
}

}  // namespace
