// Level 1 played headless with the shipped data: the pad held from the first frame
// walks the spy past the crates and barrels to the finish line, which wins the level.
#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "GameWorld.h"
#include "game/Managers/GameManager.h"
#include "game/VantorGame.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace {

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

TEST(LevelOne, HoldingThePadWalksTheSpyToTheFinishAndWins) {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    std::vector<engine::LoadError> errors;
    // Loaded before the level starts, so the layer table is in place when the scene's objects are
    // made.
    engine::LoadLayerTable(kAssets, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), 1));
    // StartAtLevel only sets the load going; it finishes over several frames as a routine. The
    // limit of 30 turns a load that hangs into a failed check on the scene name instead of an
    // endless loop.
    for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
    ASSERT_EQ(engine::SceneManager::Of(&g.engine())->GetActiveScene().name, "Vantor-Game-Level 1");
    auto* spy = g->FindObjectOfType<VantorGame::Control::PlayerController>();
    auto* flow = VantorGame::Managers::GameManager::Instance();
    ASSERT_NE(spy, nullptr);
    ASSERT_NE(flow, nullptr);
    g.Step();

    // Searches the world anew on each call, so a barrel that has been removed drops out just as a
    // dead one does.
    auto aliveBarrels = [&] {
        int n = 0;
        for (auto* h : g->FindObjectsOfType<VantorGame::Attributes::Health>())
            if (h->gameObject()->name.rfind("Barrel", 0) == 0 && !h->IsDead()) ++n;
        return n;
    };
    const int barrelsAtStart = aliveBarrels();

    // A tap on the main page starts the level; then a finger goes down on the pad (the
    // lower screen) and stays there.
    auto* events = g->GetSubsystem<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    // Input state is static and could still hold something from an earlier test.
    engine::Input::Reset();
    const engine::Vector2 finger{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.2f};
    // Down and up are queued for the same frame, which makes a tap; the later Down has no Up, so
    // that finger stays on the pad.
    events->QueuePointer(0, finger, engine::PointerAction::Down);
    events->QueuePointer(0, finger, engine::PointerAction::Up);
    g.Step();
    EXPECT_TRUE(flow->IsGameStart()) << "the tap on the main page starts the level";
    events->QueuePointer(0, finger, engine::PointerAction::Down);
    int frames = 0;
    bool covered = false;
    // 45 units of path at 10 units/s, slowed while shots are fired: well within 30 s.
    for (; frames < 1500 && flow->fsm->CurrentState() != "游戏胜利"; ++frames) {
        engine::Input::BeginFrame();
        g.Step();
        // Cover is a passing state, so having seen it in one frame is remembered.
        covered = covered || spy->isCovering;
    }
    EXPECT_TRUE(g.log().Contains("Player进入状态：移动")) << "the pad started the walk";
    EXPECT_EQ(flow->fsm->CurrentState(), "游戏胜利") << "after " << frames << " frames at " << spy->transform()->position().z;
    EXPECT_GT(spy->transform()->position().z, 17.0f) << "at the finish line";
    EXPECT_FALSE(spy->health->IsDead());
    EXPECT_TRUE(g.log().Contains("发现目标！"));
    // A barrel shot down blows up and is gone.
    EXPECT_GE(barrelsAtStart - aliveBarrels(), 1) << "the spy shoots barrels it passes";
    EXPECT_TRUE(covered) << "and takes cover at a crate";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g.log().Errors().empty()) << g.log().Errors().front();
}

}  // namespace

namespace {

TEST(LevelOne, DeathPlaysTheCinematicFromTheFollowCameraAndARevivalRunsItBack) {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    std::vector<engine::LoadError> errors;
    engine::LoadLayerTable(kAssets, errors);
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), 1));
    for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
    auto* spy = g->FindObjectOfType<VantorGame::Control::PlayerController>();
    ASSERT_NE(spy, nullptr);
    g.Step();
    // Starts the walk directly; this test needs neither the main page nor the pad.
    spy->StartMove();
    g.Step(10);

    // Far more than the spy's 3 hit points. The death state is expected within this call, before
    // another frame runs.
    spy->health->TakeDamage(nullptr, 1000);
    EXPECT_EQ(spy->fsm->CurrentState(), "死亡");
    auto* director = spy->deadPDir.Get();
    ASSERT_NE(director, nullptr) << "the level hands the spy its death cinematic";
    // The cinematic's live camera is bound to the follow camera, so the shot begins from the view
    // the player already has.
    EXPECT_EQ(director->GetReferenceValue("liveCamera"), g->Find("Follow Camera"));
    auto* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Time for the cinematic to move on from the follow camera to the close shot.
    g.Step(40);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject(), g->Find("Death Camera")) << "the close shot follows";

    spy->Revive();
    g.Step(60);
    // Back at zero, the cinematic has been run back to its start, which returns the view to the
    // follow camera checked below.
    EXPECT_EQ(director->time(), 0);
    EXPECT_FALSE(spy->isDeaded);
    // A revival restores the full 3 hit points, not just enough to be alive.
    EXPECT_EQ(spy->health->GetHealthPoints(), 3);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject(), g->Find("Follow Camera"));
}

}  // namespace
