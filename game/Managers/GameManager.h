#pragma once
// The phase of the current level's play (not started, running, paused, won, failed),
// exposed as three flags that other components poll, and the three level events.
// The phases are states of the StateMachine on the same object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "game/Shared/IPlayState.h"

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Managers {

class GameManager : public engine::Component, public Shared::IPlayState {
public:
    engine::Ref<Attributes::Health> finishHealthObj;
    engine::Event<> OnGameStart;
    engine::Event<> OnGameWin;
    engine::Event<> OnGameFail;
    engine::Ref<engine::StateMachine> fsm;
    int32_t pauseCount = 0;

    GameManager() = default;
    GameManager(const GameManager& other);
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
