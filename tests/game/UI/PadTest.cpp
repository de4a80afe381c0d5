#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Control/PlayerController.h"
#include "game/Managers/GameManager.h"
#include "ShippedHud.h"
#include "game/UI/PadUI.h"
#include "engine/core/StateMachine.h"

using VantorGame::Control::PlayerController;
using VantorGame::Managers::GameManager;

namespace {

// The shipped HUD over a level with the game flow and a spy whose machine walks on
// "Move" and stands on "Stop"; `entered` lists the spy's states as they are entered.
class PadTest : public ::testing::Test {
protected:
    PadTest() {
        hud->BeginBatch();
        hud.Spawn("prefabs/GameFlow");
        auto* spy = hud.world().Create("Player");
        spy->tag = "Player";
        fsm = spy->AddComponent<engine::StateMachine>();
        fsm->entryState = "初始化";
        fsm->transitions = {{"*", "Move", "移动"}, {"*", "Stop", "停止"}};
        player = spy->AddComponent<PlayerController>();
        page = hud.Spawn("prefabs/ui/HUD");
        hud->EndBatch();
        fsm->onEnter.AddListener([this](const engine::State& s) { entered.push_back(s.id); });
        hud.Step();
        entered.clear();
    }
    // Each frame starts as the app's does: key edges from the last frame are cleared.
    void Pointer(engine::Vector2 at, engine::PointerAction action) {
        engine::Input::BeginFrame();
        hud.events()->QueuePointer(0, at, action);
        hud.Step();
    }
    void Space(bool down) {
        engine::Input::BeginFrame();
        engine::Input::SetKey(engine::KeyCode::Space, down);
        hud.Step();
    }
    using Strings = std::vector<std::string>;

    hudtest::ShippedHud hud;
    engine::StateMachine* fsm = nullptr;
    PlayerController* player = nullptr;
    engine::GameObject* page = nullptr;
    Strings entered;
};

TEST_F(PadTest, HoldingThePadWalksAndLettingGoStops) {
    EXPECT_EQ(page->GetComponentInChildren<VantorGame::UI::PadUI>()->player.Get(), player);
    Pointer({540, 200}, engine::PointerAction::Down);  // lower screen
    EXPECT_EQ(entered, (Strings{"移动"}));
    Pointer({900, 1100}, engine::PointerAction::Move);
    Pointer({900, 1100}, engine::PointerAction::Up);  // released anywhere: the pad kept the press
    EXPECT_EQ(entered, (Strings{"移动", "停止"}));

    // The top of the screen is the strip and the counters, not the pad.
    Pointer({540, 1700}, engine::PointerAction::Down);
    Pointer({540, 1700}, engine::PointerAction::Up);
    EXPECT_EQ(entered, (Strings{"移动", "停止"}));
}

// A new player is told to hold the pad; the hint goes with the first press that walks the
// spy, not with one he ignores.
TEST_F(PadTest, TheHoldToWalkHintStaysUntilTheFirstPressWalksTheSpy) {
    engine::GameObject* hint = page->GetComponentInChildren<VantorGame::UI::PadUI>()->hint.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    player->isWin = true;  // a press he may not answer
    Pointer({540, 200}, engine::PointerAction::Down);
    Pointer({540, 200}, engine::PointerAction::Up);
    EXPECT_TRUE(hint->activeSelf()) << "still shown: the press walked nobody";
    player->isWin = false;
    Pointer({540, 200}, engine::PointerAction::Down);
    EXPECT_TRUE(player->isMoving);
    EXPECT_FALSE(hint->activeSelf());
    Pointer({540, 200}, engine::PointerAction::Up);
    EXPECT_FALSE(hint->activeSelf()) << "and stays gone";
}

TEST_F(PadTest, TheSpaceBarIsThePad) {
    Space(true);
    EXPECT_EQ(entered, (Strings{"移动"}));
    Space(true);  // held: no second press
    EXPECT_EQ(entered, (Strings{"移动"}));
    Space(false);
    EXPECT_EQ(entered, (Strings{"移动", "停止"}));
}

TEST_F(PadTest, PressesFireNothingWhileTheSpyMayNotMove) {
    auto* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    struct Case {
        const char* name;
        std::function<void()> block, unblock;
    } cases[] = {
        {"paused", [&] { gm->GamePause(); }, [&] { gm->GameResume(); }},
        {"caught", [&] { player->isCatched = true; }, [&] { player->isCatched = false; }},
        {"dead", [&] { player->isDeaded = true; }, [&] { player->isDeaded = false; }},
        {"choosing a branch", [&] { player->branchMode = true; }, [&] { player->branchMode = false; }},
        {"won", [&] { player->isWin = true; }, [&] { player->isWin = false; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        entered.clear();
        c.block();
        Pointer({540, 200}, engine::PointerAction::Down);
        Pointer({540, 200}, engine::PointerAction::Up);
        Space(true);
        Space(false);
        EXPECT_EQ(entered, Strings{});
        c.unblock();
        Pointer({540, 200}, engine::PointerAction::Down);
        Pointer({540, 200}, engine::PointerAction::Up);
        EXPECT_EQ(entered, (Strings{"移动", "停止"})) << "free again";
    }
}

TEST(PadWithoutSpy, PressesDoNothingAndASpyAddedLaterIsFound) {
    hudtest::ShippedHud hud;
    hud.Spawn("prefabs/ui/HUD");
    hud.Step();
    hud.events()->QueuePointer(0, {540, 200}, engine::PointerAction::Down);
    hud.events()->QueuePointer(0, {540, 200}, engine::PointerAction::Up);
    hud.Step();
    EXPECT_TRUE(hud.world().log().Errors().empty());

    auto* spy = hud.world().Create("Player");
    auto* fsm = spy->AddComponent<engine::StateMachine>();
    fsm->entryState = "初始化";
    fsm->transitions = {{"*", "Move", "移动"}};
    spy->AddComponent<PlayerController>();
    hud.Step();
    hud.events()->QueuePointer(0, {540, 200}, engine::PointerAction::Down);
    hud.Step();
    EXPECT_EQ(fsm->CurrentState(), "移动");
}

}  // namespace
