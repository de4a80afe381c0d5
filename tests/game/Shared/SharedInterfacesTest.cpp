/*
 * Checks the narrow interfaces through which game code reaches its managers, and the slot type
 * that holds a single live object. The flow tests fire triggers on a state machine and compare
 * what IPlayState reports; the UI tests ask a real UI manager for a branch choice, bubbles and
 * money, then read the resulting scene objects and recorded sounds. The instance slots and the
 * screen size outlive a test's world, so slots must read null after teardown and the size must be
 * put back.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Text.h"
#include "game/Inventories/Purse.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Shared/IPlayState.h"
#include "game/Shared/IUIPort.h"
#include "game/Shared/SingleInstance.h"
#include "game/VantorGame.h"

using namespace VantorGame;
using Tarnix::Shared::SingleInstance;

namespace {

// Has nothing to do per frame, so it opts out of updates; only its identity and lifetime matter
// here.
struct Probe : engine::Component {
    bool WantsUpdates() const override { return false; }
};

// Publish replaces whatever the slot held and remembers no predecessor: after second is destroyed
// the slot reads null, although first is still alive.
TEST(SingleInstance, PublishedTheNewestWinsAndADestroyedOneReadsNull) {
    engine::testing::World w;
    auto* first = w.Create("First")->AddComponent<Probe>();
    auto* second = w.Create("Second")->AddComponent<Probe>();
    using Slot = SingleInstance<Probe>;
    Slot::Publish(first);
    Slot::Publish(second);
    EXPECT_EQ(Slot::Get(), second);
    w->Destroy(second->gameObject());
    w.Step();
    EXPECT_EQ(Slot::Get(), nullptr) << "the older one is not brought back";
}

TEST(SingleInstance, ClaimedTheFirstLiveOneStaysInCharge) {
    engine::testing::World w;
    // A type of its own gets a slot of its own, so whatever was published for Probe cannot affect
    // these claims.
    struct Persistent : Probe {};
    using Slot = SingleInstance<Persistent>;
    auto* first = w.Create("First")->AddComponent<Persistent>();
    auto* copy = w.Create("Copy")->AddComponent<Persistent>();
    EXPECT_TRUE(Slot::Claim(first));
    EXPECT_TRUE(Slot::Claim(first)) << "claiming again is harmless";
    EXPECT_FALSE(Slot::Claim(copy));
    EXPECT_EQ(Slot::Get(), first);
    w->Destroy(first->gameObject());
    w.Step();
    // No explicit release is needed: a destroyed holder counts as none, so the claim refused above
    // now succeeds.
    EXPECT_TRUE(Slot::Claim(copy)) << "once the first is gone, the next one takes over";
    EXPECT_EQ(Slot::Get(), copy);
}

// The game flow with the authored graph's shape: a way out of every state a test needs.
struct Flow {
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;

    Flow() {
        auto* go = w.Create("GameManager");
        auto* fsm = go->AddComponent<engine::StateMachine>();
        fsm->entryState = "默认";
        // Each transition is from-state, trigger, to-state, and * matches whichever state is
        // current. StartGame leads from 默认 to 游戏开始, where GameWin or GameFail ends the game. Pause
        // has no entry for 游戏开始, so from there it relies on the * row.
        fsm->transitions = {{"默认", "StartGame", "游戏开始"}, {"游戏开始", "GameWin", "游戏胜利"},
                            {"游戏开始", "GameFail", "游戏失败"}, {"*", "Pause", "游戏暂停"},
                            {"*", "Unpause", "游戏恢复"}};
        gm = go->AddComponent<Managers::GameManager>();
        w.Step();
    }
};

TEST(PlayState, TheManagersAreReachedThroughTheirInterfaces) {
    {
        // Lives in an inner scope so that the whole world is destroyed before the last two checks.
        Flow f;
        auto* ui = f.w.Create("UI")->AddComponent<Managers::UIManager>();
        EXPECT_EQ(Shared::IPlayState::Instance(), static_cast<Shared::IPlayState*>(f.gm));
        EXPECT_EQ(Shared::IUIPort::Instance(), static_cast<Shared::IUIPort*>(ui));
        f.w->Destroy(ui->gameObject());
        f.w.Step();
        EXPECT_EQ(Shared::IUIPort::Instance(), nullptr);
    }
    EXPECT_EQ(Shared::IPlayState::Instance(), nullptr) << "a torn-down level leaves no game flow behind";
    EXPECT_FALSE(Shared::LevelPlayable());
}

// Two kinds of pause are covered: the counted one, through GamePause and GameResume, and the Pause
// trigger, which changes the state. Neither ends the game, so over stays Running while playable
// turns false. StartGame followed by GameFail gives playable false and over Failed.
TEST(PlayState, TheLevelIsPlayableOnlyWhileStartedAndNeitherOverNorPaused) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // triggers, or "pause"/"resume" through the counted pause
        bool playable;
        int32_t over;
    };
    const Case cases[] = {
        {"not started", {}, false, Shared::GameOver::Running},
        {"started", {"StartGame"}, true, Shared::GameOver::Running},
        {"paused by count", {"StartGame", "pause"}, false, Shared::GameOver::Running},
        {"resumed by count", {"StartGame", "pause", "resume"}, true, Shared::GameOver::Running},
        {"paused state", {"StartGame", "Pause"}, false, Shared::GameOver::Running},
        {"won", {"StartGame", "GameWin"}, false, Shared::GameOver::Won},
        {"failed", {"StartGame", "GameFail"}, false, Shared::GameOver::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh flow for each case, so that a pause count or state left by one cannot leak into
        // the next.
        Flow f;
        Shared::IPlayState* state = Shared::IPlayState::Instance();
        ASSERT_EQ(state, static_cast<Shared::IPlayState*>(f.gm));
        for (const std::string& step : c.steps) {
            if (step == "pause") state->GamePause();
            else if (step == "resume") state->GameResume();
            else f.gm->fsm->Fire(step);
        }
        EXPECT_EQ(Shared::LevelPlayable(), c.playable);
        EXPECT_EQ(state->CanPlay(), c.playable);
        EXPECT_EQ(state->IsGameOver(), c.over);
    }
}

TEST(UIPort, TheBranchAnswerIsHandedOverOnce) {
    engine::testing::World w;
    auto* ui = w.Create("UI")->AddComponent<Managers::UIManager>();
    Shared::IUIPort* port = Shared::IUIPort::Instance();
    ASSERT_EQ(port, static_cast<Shared::IUIPort*>(ui));
    EXPECT_FALSE(port->TakeBranchAction()) << "no choice open";
    // No choice has index -1, so this value shows that the callback has not run.
    int chosen = -1;
    port->ShowBranchPageAt([&](int32_t i) { chosen = i; }, {{1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(ui->branchPoses.size(), 2u);
    // Taking the action also empties the port, so the second take below finds nothing and one
    // choice cannot be answered by two callers.
    auto answer = port->TakeBranchAction();
    ASSERT_TRUE(answer);
    answer(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(port->TakeBranchAction()) << "taken once";
}

// The UI manager over a folder with one bubble template and the money sound.
class BubbleTest : public ::testing::Test {
protected:
    // Assets are written before anything loads them, and the audio system is in place before the
    // UI manager plays a sound. Money and tips bubbles share one template, so a difference between
    // them comes from the method called, not from the prefab.
    BubbleTest() {
        game.WriteAsset("prefabs/Bubble.json", R"({"type": "Prefab", "root": {"name": "Bubble",
            "components": [{"type": "RectTransform"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
        game.WriteAsset("Resources/Audios/获得钞票.wav", "RIFF");
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        mixer = backend.get();
        game->AddSubsystem<engine::AudioSystem>(std::move(backend), game.root() + "/Resources");
        ui = game.world().Create("UI")->AddComponent<Managers::UIManager>();
        ui->mainUI = engine::Ref<engine::Transform>(game.world().Create("Main")->transform());
        ui->bubbleMoneyPrefab = game.assets().LoadPrefab("prefabs/Bubble");
        ui->bubbleTipsPrefab = ui->bubbleMoneyPrefab;
    }
    // The screen size is global, so a test that changes it must not pass it on to the next.
    ~BubbleTest() override { engine::Screen::SetSize(screenWidth, screenHeight); }
    // Bubbles are children of the main UI, in the order they were shown; the tests index them by
    // that order.
    std::vector<engine::GameObject*> Bubbles() const {
        std::vector<engine::GameObject*> out;
        for (auto* child : ui->mainUI->Children()) out.push_back(child->gameObject());
        return out;
    }
    // Reads only the first Text found, so a bubble with several texts has to be checked part by
    // part.
    std::string TextOf(engine::GameObject* bubble) const {
        auto* label = bubble->GetComponentInChildren<engine::Text>();
        return label ? label->text : "<no text>";
    }
    int MoneySounds() const {
        int n = 0;
        for (auto& c : mixer->CallsOf("Play")) n += c.file.ends_with("获得钞票.wav") ? 1 : 0;
        return n;
    }

    // Initialised with the members, before the test body can change the size, so the destructor
    // has the earlier values to restore.
    const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
    engine::testing::GameWorld game{&VantorGame::RegisterAll};
    engine::RecordingAudioBackend* mixer = nullptr;
    Managers::UIManager* ui = nullptr;
};

TEST_F(BubbleTest, BubblesShowTheirTextWhereAskedAndGoAfterASecond) {
    // Odd sizes make the rounding visible: the exact centre would be 540.5 by 960.5, while integer
    // division gives 540 by 960.
    engine::Screen::SetSize(1081, 1921);
    // With no camera, world points are screen pixels.
    ui->ShowTipsBubbleTextAt({300, 400, 0}, "小心");
    ui->ShowTipsBubbleTextAtCenter("钞票不足！");
    ui->ShowMoneyBubbleTextAt({10, 20, 0}, " + 5");
    auto shown = Bubbles();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(TextOf(shown[0]), "小心");
    EXPECT_EQ(shown[0]->transform()->position(), engine::Vector3(300, 400, 0));
    EXPECT_EQ(TextOf(shown[1]), "钞票不足！");
    EXPECT_EQ(shown[1]->transform()->position(), engine::Vector3(540, 960, 0)) << "halved in whole pixels";
    EXPECT_EQ(TextOf(shown[2]), " + 5");
    EXPECT_EQ(MoneySounds(), 1) << "only the money bubble rings";
    // The two steps bracket the lifetime: all three bubbles are there at 0.9 s and none at 1.1 s.
    game.world().StepSeconds(0.9f);
    EXPECT_EQ(Bubbles().size(), 3u);
    game.world().StepSeconds(0.2f);
    EXPECT_TRUE(Bubbles().empty());
}

// The shipped money bubble draws its text twice, a dark shadow under the gold label: both
// must carry it, or only a grey shadow floats over the spy.
TEST_F(BubbleTest, EveryTextOfABubbleCarriesItsText) {
    game.WriteAsset("prefabs/Shadowed.json", R"({"type": "Prefab", "root": {"name": "Shadowed",
        "components": [{"type": "RectTransform"}],
        "children": [{"name": "Shadow", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                     {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
    ui->bubbleMoneyPrefab = game.assets().LoadPrefab("prefabs/Shadowed");
    ui->bubbleTipsPrefab = ui->bubbleMoneyPrefab;
    ui->ShowMoneyBubbleTextAt({10, 20, 0}, " + 5");
    ui->ShowTipsBubbleTextAt({300, 400, 0}, "小心");
    ui->ShowTipsBubbleTextAtCenter("钞票不足！");
    const std::vector<std::string> want = {" + 5", "小心", "钞票不足！"};
    auto shown = Bubbles();
    ASSERT_EQ(shown.size(), want.size());
    // Both parts are looked up by name, since reading the first Text alone would pass with the
    // label left blank.
    for (size_t i = 0; i < want.size(); ++i)
        for (const char* part : {"Shadow", "Label"}) {
            engine::Transform* t = shown[i]->transform()->Find(part);
            ASSERT_NE(t, nullptr) << part;
            EXPECT_EQ(t->gameObject()->GetComponent<engine::Text>()->text, want[i]) << part << " of " << want[i];
        }
}

TEST_F(BubbleTest, AddedMoneyGoesToThePurseWithTheMoneySound) {
    auto* purse = game.world().Create("Player")->AddComponent<Inventories::Purse>();
    // The frame runs before the balance is read, so the difference measured below comes from the
    // 250 alone.
    game.Step();
    const float before = purse->GetCount();
    ui->ShowAddMoneyEffect(250);
    EXPECT_EQ(purse->GetCount(), before + 250);
    EXPECT_EQ(MoneySounds(), 1);
}

}  // namespace
