/*
 * Checks how TweenCtrl drives a prop's state machine from the game flow: play stopping or starting
 * again must reach the prop as a single Pause or Play event. Level builds both machines and
 * records the states the prop enters, and the tests move the flow through GameManager and step the
 * world before reading that list.
 */
#include <gtest/gtest.h>

#include "game/Core/TweenCtrl.h"
#include "game/Managers/GameManager.h"
#include "World.h"
#include "SceneBuilders.h"

using namespace VantorGame;
using engine::StateMachine;

namespace {

using engine::testing::Machine;


// The game flow and an animated prop whose machine records the states it enters.
struct Level {
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;
    std::vector<std::string> propStates;

    Level() {
        auto* flow = w.Create("GameManager");
        Machine(flow, "默认",
                {{"默认", "StartGame", "游戏开始"},
                 {"游戏开始", "GameWin", "游戏胜利"},
                 {"*", "Pause", "游戏暂停"},
                 {"*", "Unpause", "游戏恢复"}});
        gm = flow->AddComponent<Managers::GameManager>();
        Prop("Fan");
    }
    void Prop(const std::string& name) {
        auto* prop = w.Create(name);
        auto* fsm = Machine(prop, "Spin", {{"*", "Pause", "Held"}, {"*", "Play", "Spin"}});
        // The listener is in place before the world first steps, so the starting state "Spin" is
        // recorded too and heads the expected lists.
        fsm->onEnter.AddListener([this](const engine::State& s) { propStates.push_back(s.id); });
        prop->AddComponent<Core::TweenCtrl>();
    }
};

using States = std::vector<std::string>;

TEST(TweenCtrl, PauseAndPlayFireOncePerChangeOfLevelPlay) {
    Level l;
    l.w.Step(3);
    EXPECT_EQ(l.propStates, (States{"Spin", "Held"})) << "held before the level starts, once";
    l.gm->StartGame();
    l.w.Step(3);
    EXPECT_EQ(l.propStates, (States{"Spin", "Held", "Spin"}));
    l.propStates.clear();
    // Two rounds show that a resume readies the prop for the next pause, not just for the first.
    for (int round = 0; round < 2; ++round) {
        l.gm->GamePause();
        l.w.Step(3);
        l.gm->GameResume();
        l.w.Step(3);
    }
    EXPECT_EQ(l.propStates, (States{"Held", "Spin", "Held", "Spin"}));
    l.propStates.clear();
    l.gm->OnGameWinHandler();
    l.w.Step(3);
    EXPECT_TRUE(l.propStates.empty()) << "the end of the level does not hold the props";
}

TEST(TweenCtrl, WithoutAMachineOrAGameFlowNothingHappens) {
    engine::testing::World w;
    auto* lone = w.Create("Lone")->AddComponent<Core::TweenCtrl>();
    w.Step(2);
    EXPECT_FALSE(lone->isPause);

    Level l;
    // A TweenCtrl with no machine shares the world with a working prop, whose states must come out
    // as usual.
    l.w.Create("Bare")->AddComponent<Core::TweenCtrl>();
    l.w.Step(2);
    EXPECT_EQ(l.propStates, (States{"Spin", "Held"}));
}

}  // namespace
