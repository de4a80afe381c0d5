// Level 1 played headless with the shipped data: the pad held from the first frame
// walks the spy past the crates and barrels to the finish line, which wins the level.
#include <gtest/gtest.h>

#include "Attributes/Health.h"
#include "Control/PlayerController.h"
#include "Core/GameStart.h"
#include "GameWorld.h"
#include "Managers/GameManager.h"
#include "VantorGame.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"

namespace {

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

TEST(LevelOne, HoldingThePadWalksTheSpyToTheFinishAndWins) {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    std::vector<engine::LoadError> errors;
    engine::LoadLayerTable(kAssets, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), 1));
    for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
    ASSERT_EQ(engine::SceneManager::Of(&g.engine())->GetActiveScene().name, "Vantor-Game-Level 1");
    auto* spy = g->FindObjectOfType<VantorGame::Control::PlayerController>();
    auto* flow = VantorGame::Managers::GameManager::Instance();
    ASSERT_NE(spy, nullptr);
    ASSERT_NE(flow, nullptr);
    g.Step();

    int frames = 0;
    bool covered = false;
    // 45 units of path at 10 units/s, slowed while shots are fired: well within 30 s.
    for (; frames < 1500 && flow->fsm->CurrentState() != "游戏胜利"; ++frames) {
        spy->StartMove();  // the pad is held
        g.Step();
        covered = covered || spy->isCovering;
    }
    EXPECT_EQ(flow->fsm->CurrentState(), "游戏胜利") << "after " << frames << " frames at " << spy->transform()->position().z;
    EXPECT_GT(spy->transform()->position().z, 17.0f) << "at the finish line";
    EXPECT_FALSE(spy->health->IsDead());
    EXPECT_TRUE(g.log().Contains("发现目标！"));
    int barrelsDown = 0;
    for (auto* h : g->FindObjectsOfType<VantorGame::Attributes::Health>())
        if (h->gameObject()->name.rfind("Barrel", 0) == 0 && h->IsDead()) ++barrelsDown;
    EXPECT_GE(barrelsDown, 1) << "the spy shoots barrels it passes";
    EXPECT_TRUE(covered) << "and takes cover at a crate";
    EXPECT_TRUE(g.log().Errors().empty()) << g.log().Errors().front();
}

}  // namespace
