// The hazards test ground with the shipped data: the robot cages a spy it sees, the laser
// kills him, and the security door stays shut while locked until the key is picked up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Attributes/Health.h"
#include "game/Control/PlayerController.h"
#include "game/Control/RobotController.h"
#include "game/Managers/GameManager.h"
#include "game/Props/DoorSystem.h"
#include "game/VantorGame.h"

namespace {

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

struct Hazards {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    VantorGame::Control::PlayerController* spy = nullptr;
    VantorGame::Managers::GameManager* flow = nullptr;

    Hazards() {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
        auto* scenes = engine::SceneManager::Of(&g.engine());
        EXPECT_TRUE(scenes->LoadScene("Hazards"))
            << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
        for (int i = 0; i < 5; ++i) g.Step();
        spy = g->FindObjectOfType<VantorGame::Control::PlayerController>();
        flow = VantorGame::Managers::GameManager::Instance();
        EXPECT_NE(spy, nullptr);
        EXPECT_NE(flow, nullptr);
        flow->StartGame();
        g.Step();
    }
    /// Puts the standing spy somewhere else, as a walk along another path would.
    void Place(engine::Vector3 at) {
        if (auto* agent = spy->GetComponent<engine::NavMeshAgent>(); agent && agent->enabled()) agent->Warp(at);
        spy->transform()->SetPosition(at);
        g.Step(2);
    }
    VantorGame::Props::DoorSystem* Door() {
        return g->Find("Security Door")->GetComponent<VantorGame::Props::DoorSystem>();
    }
};

}  // namespace

TEST(HazardsScene, TheRobotCagesTheSpyOnceItsScannerFindsHim) {
    Hazards h;
    int caught = 0;
    h.spy->OnCatched.AddListener([&] { ++caught; });
    // On the way, beside the robot's beat: it catches him when it turns towards the way.
    h.Place({-0.4f, 0, -11});
    for (int i = 0; i < 60 * 12 && caught == 0; ++i) h.g.Step();
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(h.spy->fsm->CurrentState(), "被抓");
    EXPECT_TRUE(h.spy->isCatched);
    EXPECT_NE(h.spy->cageObj.Get(), nullptr) << "the cage drops over him";
    auto* robot = h.g->FindObjectOfType<VantorGame::Control::RobotController>();
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->IsAggrevated());
}

TEST(HazardsScene, TheLaserKillsTheSpyOnContact) {
    Hazards h;
    h.g.Step(10);
    ASSERT_FALSE(h.spy->health->IsDead());
    h.Place({-3, 0, -3.5f});
    h.g.Step(3);
    EXPECT_TRUE(h.spy->health->IsDead());
    EXPECT_TRUE(h.spy->isDeaded);
}

TEST(HazardsScene, TheLockedDoorOpensOnlyAfterTheKeyIsPickedUp) {
    Hazards h;
    auto* door = h.Door();
    ASSERT_TRUE(door->locked);
    h.Place({0, 0, 7.2f});  // inside the door's trigger volume
    h.g.Step(60);
    EXPECT_TRUE(door->isDoorClosed()) << "stays shut while locked";

    h.Place({0.5f, 0, 3});  // on the key
    h.g.Step(2);
    EXPECT_EQ(h.g->Find("Door Key"), nullptr) << "the key was collected";
    h.g.Step(60);
    EXPECT_FALSE(door->locked);
    EXPECT_TRUE(door->isDoorOpened()) << "the pickup unlocked it and the unlock opened it";
}
