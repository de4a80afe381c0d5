#pragma once
// The phase of the current level's play (not started, running, paused, won, failed),
// exposed as three flags that other components poll, and the three level events.
// The phases are states of the StateMachine on the same object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"
#include "game/Shared/IPlayState.h"

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Managers {

class GameManager : public engine::Component, public Shared::IPlayState {
public:
    /// The phases of level play, as the authored graph names them.
    struct States {
        static constexpr const char* Default = "默认";
        static constexpr const char* Started = "游戏开始";
        static constexpr const char* Won = "游戏胜利";
        static constexpr const char* Failed = "游戏失败";
        static constexpr const char* Paused = "游戏暂停";
        static constexpr const char* Resumed = "游戏恢复";
    };
    struct Triggers {
        static constexpr const char* StartGame = "StartGame";
        static constexpr const char* GameWin = "GameWin";
        static constexpr const char* GameFail = "GameFail";
    };
    /// What the game flow relies on in its graph; which transitions pause and resume is
    /// the level's own choice.
    static const engine::StateContract& Contract();

    engine::Ref<Attributes::Health> finishHealthObj;
    engine::Event<> OnGameStart;
    engine::Event<> OnGameWin;
    engine::Event<> OnGameFail;
    engine::Ref<engine::StateMachine> fsm;
    int32_t pauseCount = 0;

    GameManager() = default;
    /// The most recently created game flow; null once it is destroyed.
    static GameManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    bool IsGameStart() const override;
    /// Shared::GameOver::Running (or not started), Won or Failed.
    int32_t IsGameOver() const override;
    bool IsGamePause() const override;

    void StartGame() override;
    void OnGameWinHandler() override;
    void GameWin() { OnGameWinHandler(); }
    void OnGameFailHandler() override;
    void GamePause() override;
    void GameResume() override;
    void OnPlayerNeededReviveHandler();
    void OnEnterState(const engine::State& state);

    /// Soldiers counted by the boss-level rule, and their deaths so far.
    int32_t BossMaxCount() const { return maxCount; }
    int32_t BossDeadCount() const { return deadCount; }

private:
    void OnBossSoldierDied();
    void OnReviveAccepted();

    bool isGameStart = false;
    int32_t isGameOver = Shared::GameOver::Running;
    bool isGamePause = false;
    int32_t maxCount = 0;
    int32_t deadCount = 0;
};

}  // namespace VantorGame::Managers
