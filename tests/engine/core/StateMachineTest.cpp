/*
 * Drives a small game-flow machine and compares the exact order of its exit and enter
 * notifications. The fixture's listeners append to one log, so a test fires triggers, steps the
 * world and then reads the log as a trace. The entry state is entered on the first step or the
 * first Fire, whichever comes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/core/StateMachine.h"

using namespace engine;

namespace {

// The listeners capture this, so a Fixture must stay where it was constructed; copying it would
// leave them writing to the old log.
struct Fixture {
    engine::testing::World w;
    StateMachine* fsm;
    std::vector<std::string> log;
    Fixture() {
        fsm = w.Create("flow")->AddComponent<StateMachine>();
        fsm->states = {"默认", "游戏开始", "游戏胜利", "游戏失败"};
        fsm->entryState = "默认";
        fsm->transitions = {{"默认", "StartGame", "游戏开始"},
                            {"游戏开始", "GameWin", "游戏胜利"},
                            {"游戏开始", "GameFail", "游戏失败"},
                            {"*", "Reset", "默认"}};
        fsm->onEnter.AddListener([this](const State& s) { log.push_back("enter " + s.id); });
        fsm->onExit.AddListener([this](const State& s) { log.push_back("exit " + s.id); });
    }
};

TEST(StateMachine, EntersEntryStateOnStartAndFollowsTriggers) {
    Fixture f;
    // Before the first step no state has been entered, although entryState is already set.
    EXPECT_EQ(f.fsm->CurrentState(), "");
    f.w.Step();
    EXPECT_EQ(f.fsm->CurrentState(), "默认");
    f.fsm->Fire("GameWin");  // no transition from the default state: ignored
    EXPECT_EQ(f.fsm->CurrentState(), "默认");
    f.fsm->Fire("Nonsense");
    f.fsm->Fire("StartGame");
    f.fsm->Fire("GameWin");
    f.fsm->Fire("GameFail");  // nothing leaves the won state on this trigger
    EXPECT_EQ(f.fsm->CurrentState(), "游戏胜利");
    f.fsm->Fire("Reset");  // any-state transition
    // The ignored triggers leave no trace: three transitions give three exit and enter pairs after
    // the initial enter.
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter 默认", "exit 默认", "enter 游戏开始", "exit 游戏开始",
                                               "enter 游戏胜利", "exit 游戏胜利", "enter 默认"}));
}

TEST(StateMachine, TriggerFiredInsideANotificationRunsAfterTheCurrentTransition) {
    Fixture f;
    f.w.Step();
    f.fsm->onEnter.AddListener([&](const State& s) {
        if (s.id == "游戏开始") {
            f.fsm->Fire("GameFail");
            // Still in the state being entered: the trigger is queued.
            EXPECT_EQ(f.fsm->CurrentState(), "游戏开始");
            f.log.push_back("listener done");
        }
    });
    // Drops the "enter" logged by the first step, leaving only what StartGame sets off.
    f.log.clear();
    f.fsm->Fire("StartGame");
    EXPECT_EQ(f.fsm->CurrentState(), "游戏失败");
    // "listener done" comes before the exit, which shows that the nested Fire returned before its
    // own transition ran.
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit 默认", "enter 游戏开始", "listener done", "exit 游戏开始",
                                               "enter 游戏失败"}));
}

TEST(StateMachine, FireBeforeStartEntersTheEntryStateFirstAndUpdatesReportTheState) {
    Fixture f;
    f.fsm->Fire("StartGame");
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter 默认", "exit 默认", "enter 游戏开始"}));
    std::vector<std::string> updates;
    f.fsm->onUpdate.AddListener([&](const State& s) { updates.push_back(s.id); });
    // The first of these frames also runs Start, which must report the current state without
    // entering it again.
    f.w.Step(2);
    EXPECT_EQ(updates, (std::vector<std::string>{"游戏开始", "游戏开始"}));
    EXPECT_EQ(f.log.size(), 3u) << "Start does not re-enter";
}

}  // namespace
