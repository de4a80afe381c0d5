/*
 * Drives the game flow through start, win, failure, pause, the boss rule and the revive prompt.
 * The Level helper builds a small world with hand-written state machines and counts the start, win
 * and fail events. Tests call the manager's handlers or raise the player's and interface's events,
 * then compare the flow's state with those counts. A level has to be started before an end is
 * accepted, and the first end is final.
 */
#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "World.h"
#include "SceneBuilders.h"

using namespace VantorGame;
using engine::StateMachine;

namespace {

using engine::testing::Machine;


// A level with the game flow, the spy and the UI, wired as the shipped scenes are.
struct Level {
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;
    Control::PlayerController* player = nullptr;
    Managers::UIManager* ui = nullptr;
    int starts = 0, wins = 0, fails = 0;

    // A level number of zero or less leaves out the LevelsManager. The optional function adds
    // objects inside the same batch as the rest, so they are present when the manager first looks
    // at the scene.
    explicit Level(int levelNumber = 1, int soldiers = 0, bool finishObject = false,
                   void (*more)(engine::testing::World&) = nullptr) {
        if (levelNumber > 0) {
            auto* lm = w.Create("LevelsManager")->AddComponent<Levels::LevelsManager>();
            lm->currentLevelIndex = levelNumber;
        }
        // Batching lets the objects come to life together, so the manager finds the soldiers, and
        // a finish object assigned after its component was added, already in place.
        w->BeginBatch();
        auto* flow = w.Create("GameManager");
        // The end states are left open, as a designer's graph may leave them: only the game
        // flow's own guard makes the first end final.
        Machine(flow, "默认",
                {{"默认", "StartGame", "游戏开始"},
                 {"游戏开始", "GameWin", "游戏胜利"},
                 {"游戏开始", "GameFail", "游戏失败"},
                 {"游戏胜利", "GameWin", "游戏胜利"},
                 {"游戏胜利", "GameFail", "游戏失败"},
                 {"游戏失败", "GameWin", "游戏胜利"},
                 {"游戏失败", "GameFail", "游戏失败"},
                 {"*", "Pause", "游戏暂停"},
                 {"*", "Unpause", "游戏恢复"}});
        gm = flow->AddComponent<Managers::GameManager>();
        auto* spy = w.Create("Player");
        spy->tag = "Player";
        Machine(spy, "初始化", {{"*", "Revive", "复活"}});
        player = spy->AddComponent<Control::PlayerController>();
        auto* canvas = w.Create("UI");
        Machine(canvas, "主界面", {{"*", "RevivePage", "复活界面"}, {"*", "Resume", "游戏继续"}});
        ui = canvas->AddComponent<Managers::UIManager>();
        for (int i = 0; i < soldiers; ++i) {
            auto* s = w.Create("Soldier " + std::to_string(i));
            s->AddComponent<Attributes::Health>();
            s->AddComponent<Control::EnemyController>();
        }
        if (more) more(w);
        if (finishObject) {
            gm->finishHealthObj = engine::Ref<Attributes::Health>(w.Create("Target")->AddComponent<Attributes::Health>());
        }
        w->EndBatch();
        // The listeners capture this, so a Level must stay where it was built and not be copied or
        // moved.
        gm->OnGameStart.AddListener([this] { ++starts; });
        gm->OnGameWin.AddListener([this] { ++wins; });
        gm->OnGameFail.AddListener([this] { ++fails; });
        w.Step();
    }
    std::string Flow() const { return gm->fsm->CurrentState(); }
    // The attacker is null and the damage is 100, enough to kill a soldier whose health is left at
    // its defaults.
    void Kill(engine::GameObject* go) { go->GetComponent<Attributes::Health>()->TakeDamage(nullptr, 100); }
};

TEST(GameManager, StartsWinsAndTheFirstEndIsFinal) {
    Level l;
    EXPECT_EQ(Managers::GameManager::Instance(), l.gm);
    EXPECT_EQ(l.Flow(), "默认");
    EXPECT_FALSE(l.gm->IsGameStart());
    l.gm->OnGameWinHandler();  // not started: no transition from the default state
    EXPECT_EQ(l.Flow(), "默认");
    // An arbitrary slow speed, there to show that starting the game sets the time scale back to 1.
    l.w->time.timeScale = 0.2f;
    l.gm->StartGame();
    EXPECT_TRUE(l.gm->IsGameStart());
    EXPECT_EQ(l.w->time.timeScale, 1.0f);
    l.gm->OnGameWinHandler();
    // The graph has transitions from the won state to both ends, so without the manager's guard
    // these two calls would give a second win and a failure.
    l.gm->OnGameWinHandler();
    l.gm->OnGameFailHandler();
    EXPECT_EQ(l.gm->IsGameOver(), 1);
    EXPECT_EQ(l.Flow(), "游戏胜利");
    EXPECT_EQ(l.starts, 1);
    EXPECT_EQ(l.wins, 1);
    EXPECT_EQ(l.fails, 0);
}

TEST(GameManager, AFailedLevelIgnoresLaterWins) {
    Level l;
    l.gm->StartGame();
    l.gm->OnGameFailHandler();
    // Called directly and not through the handler, so the guard has to hold on this path too. An
    // outcome of 2 stands for a failure and 1 for a win.
    l.gm->GameWin();
    EXPECT_EQ(l.gm->IsGameOver(), 2);
    EXPECT_EQ(l.fails, 1);
    EXPECT_EQ(l.wins, 0);
}

TEST(GameManager, PauseCountNeverGoesBelowZero) {
    Level l;
    struct Step {
        bool pause;
        bool pausedAfter;
        int countAfter;
    };
    // Pauses nest: two pauses need two resumes, so the game is still paused at a count of 1. The
    // fifth step resumes once too often and must stay at 0, or the next pause would bring the
    // count only back to zero.
    const Step steps[] = {{true, true, 1}, {true, true, 2}, {false, true, 1}, {false, false, 0}, {false, false, 0}};
    for (const Step& s : steps) {
        if (s.pause) l.gm->GamePause();
        else l.gm->GameResume();
        EXPECT_EQ(l.gm->IsGamePause(), s.pausedAfter);
        EXPECT_EQ(l.gm->pauseCount, s.countAfter);
    }
}

TEST(GameManager, PauseStatesSetTheFlagDirectlyAndKeepTimeRunning) {
    Level l;
    l.gm->GamePause();
    l.gm->GamePause();
    l.w->time.timeScale = 0.5f;
    // Entering the state by its event bypasses GamePause, so the count stays at the 2 reached
    // above while the flag and the time scale are set.
    l.gm->fsm->Fire("Pause");
    EXPECT_TRUE(l.gm->IsGamePause());
    EXPECT_EQ(l.w->time.timeScale, 1.0f);
    l.gm->fsm->Fire("Unpause");
    EXPECT_FALSE(l.gm->IsGamePause()) << "the resumed state clears the flag whatever the count";
    EXPECT_EQ(l.gm->pauseCount, 2);
}

TEST(GameManager, BossLevelWinsWhenEverySoldierDeathHasBeenCounted) {
    struct Case {
        int level;
        int soldiers;
        bool winsAfterAllDie;
    };
    // The rule applies to levels divisible by five, so 5 and 10 win on the last death and 4 does
    // not. Level 5 without soldiers never wins by it, since no death arrives to trigger the check.
    const Case cases[] = {{5, 2, true}, {10, 1, true}, {4, 2, false}, {5, 0, false}};
    for (const Case& c : cases) {
        Level l(c.level, c.soldiers);
        l.gm->StartGame();
        EXPECT_EQ(l.gm->BossMaxCount(), c.level % 5 == 0 ? c.soldiers : 0);
        for (int i = 0; i < c.soldiers; ++i) {
            // Checked before each kill, so a win that comes before the last soldier dies is
            // caught.
            EXPECT_EQ(l.wins, 0);
            l.Kill(l.w->Find("Soldier " + std::to_string(i)));
        }
        EXPECT_EQ(l.wins, c.winsAfterAllDie ? 1 : 0) << "level " << c.level << " soldiers " << c.soldiers;
    }
}

TEST(GameManager, TheBossRuleCountsTheSoldiersActiveAtTheStartOnly) {
    Level l(5, 2, false, [](engine::testing::World& w) {
        auto* resting = w.Create("Resting soldier");
        resting->AddComponent<Attributes::Health>();
        resting->AddComponent<Control::EnemyController>();
        resting->SetActive(false);
    });
    // Read before StartGame, so the soldiers have already been counted while the level was set up.
    EXPECT_EQ(l.gm->BossMaxCount(), 2) << "the inactive soldier is not counted";
    l.gm->StartGame();
    auto* late = l.w.Create("Late soldier");
    late->AddComponent<Attributes::Health>();
    late->AddComponent<Control::EnemyController>();
    l.w.Step();
    l.Kill(late);
    EXPECT_EQ(l.gm->BossDeadCount(), 0) << "a soldier created later is not counted";
    l.Kill(l.w->Find("Soldier 0"));
    EXPECT_EQ(l.wins, 0);
    l.Kill(l.w->Find("Soldier 1"));
    EXPECT_EQ(l.wins, 1) << "the two soldiers of the start were all there was to kill";
}

TEST(GameManager, BossCounterCountsDeathNotificationsNotSoldiers) {
    Level l(5, 2);
    l.gm->StartGame();
    auto* first = l.w->Find("Soldier 0");
    l.Kill(first);
    l.Kill(first);  // a hit on the dead raises onDie again
    // One soldier hit twice supplies both notifications the level waits for, so it is won with
    // Soldier 1 still alive.
    EXPECT_EQ(l.gm->BossDeadCount(), 2);
    EXPECT_EQ(l.wins, 1);
}

TEST(GameManager, TheFinishObjectsDeathWins) {
    Level l(1, 0, true);
    l.gm->StartGame();
    // The level number is 1, so the boss rule plays no part and the win comes from this object
    // alone.
    l.gm->finishHealthObj->TakeDamage(nullptr, 5);
    EXPECT_EQ(l.wins, 1);
}

TEST(GameManager, EachReviveAnswerIsHandledOnceHoweverManyPromptsOpened) {
    Level l;
    l.gm->StartGame();
    int revives = 0;
    l.player->fsm->onEnter.AddListener([&](const engine::State& s) { revives += s.id == "复活"; });
    int resumes = 0;
    l.ui->fsm->onEnter.AddListener([&](const engine::State& s) { resumes += s.id == "游戏继续"; });

    l.player->OnDie.Invoke();
    EXPECT_EQ(l.ui->fsm->CurrentState(), "复活界面");
    l.ui->OnRevive.Invoke();
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(resumes, 1);

    // Two prompts open before one answer is given. If each prompt added another listener, the
    // single revive below would be handled more than once and the totals would pass 2.
    l.player->OnCatched.Invoke();  // a second prompt in the same level
    l.player->OnDie.Invoke();
    l.ui->OnRevive.Invoke();
    EXPECT_EQ(revives, 2);
    EXPECT_EQ(resumes, 2);

    // Giving up ends the level as a failure, and it too is counted once after three prompts.
    l.ui->OnGiveUp.Invoke();
    EXPECT_EQ(l.fails, 1);
    EXPECT_EQ(l.gm->IsGameOver(), 2);
}

}  // namespace
