/*
 * Turns play events into triggers for the state machine on the same object and mirrors the entered
 * state in flags that other code reads. Awake publishes the instance and listens for state
 * entries; Start then hooks up the player, the finish object and, on a boss level, the soldiers.
 * Win and fail requests just fire a trigger: the matching flags change and the level events are
 * raised in OnEnterState, when the machine reports the new state. GamePause and GameResume bypass
 * the machine and keep a count instead.
 */
#include "game/Managers/GameManager.h"

#include "game/Attributes/Health.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/Shared/SingleInstance.h"

namespace VantorGame::Managers {
using Instances = Tarnix::Shared::SingleInstance<GameManager>;
using Shared::GameOver;

GameManager* GameManager::Instance() { return Instances::Get(); }

}  // namespace VantorGame::Managers

namespace VantorGame::Shared {
IPlayState* IPlayState::Instance() { return Managers::GameManager::Instance(); }
}  // namespace VantorGame::Shared

namespace VantorGame::Managers {

const engine::StateContract& GameManager::Contract() {
    // The contract has win and fail steps from Started alone, and no step out of Won or Failed.
    static const engine::StateContract contract{
        .entry = States::Default,
        .states = {States::Default, States::Started, States::Won, States::Failed},
        .triggers = {Triggers::StartGame, Triggers::GameWin, Triggers::GameFail},
        .steps = {{States::Default, Triggers::StartGame, States::Started},
                  {States::Started, Triggers::GameWin, States::Won},
                  {States::Started, Triggers::GameFail, States::Failed}},
    };
    return contract;
}

void GameManager::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("finishHealthObj", finishHealthObj);
    r.Field("OnGameStart", OnGameStart);
    r.Field("OnGameWin", OnGameWin);
    r.Field("OnGameFail", OnGameFail);
    r.Method("StartGame", &GameManager::StartGame);
    r.Method("GameWin", &GameManager::GameWin);
    r.Method("OnGameWinHandler", &GameManager::OnGameWinHandler);
    r.Method("OnGameFailHandler", &GameManager::OnGameFailHandler);
    r.Method("GamePause", &GameManager::GamePause);
    r.Method("GameResume", &GameManager::GameResume);
}

void GameManager::Awake() {
    Instances::Publish(this);
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
    // Without a machine, StartGame and the win and fail handlers do nothing, so no level event is
    // raised.
    if (fsm) fsm->onEnter.AddListener(this, &GameManager::OnEnterState);
}

void GameManager::Start() {
    engine::Engine* eng = gameObject()->GetEngine();
    if (auto* player = eng->FindObjectOfType<Control::PlayerController>()) {
        // Death and capture share a handler that opens the revive prompt; neither fails the level
        // by itself.
        player->OnDie.AddListener(this, &GameManager::OnPlayerNeededReviveHandler);
        player->OnCatched.AddListener(this, &GameManager::OnPlayerNeededReviveHandler);
    }
    if (auto* finish = finishHealthObj.Get()) finish->onDie.AddListener(this, &GameManager::OnGameWinHandler);

    if (Levels::LevelsManager::Instance() && Levels::LevelsManager::IsBossLevel()) {
        auto soldiers = eng->FindObjectsOfType<Control::EnemyController>();
        // The total is fixed at this moment: soldiers created later are neither counted nor
        // listened to.
        maxCount = int32_t(soldiers.size());
        deadCount = 0;
        for (auto* soldier : soldiers)
            if (auto* h = soldier->health.Get()) h->onDie.AddListener(this, &GameManager::OnBossSoldierDied);
    }
}

void GameManager::OnBossSoldierDied() {
    ++deadCount;
    // With three soldiers counted, the third reported death brings deadCount to 3 and requests the
    // win.
    if (deadCount >= maxCount) OnGameWinHandler();
}

bool GameManager::IsGameStart() const { return isGameStart; }
int32_t GameManager::IsGameOver() const { return isGameOver; }
bool GameManager::IsGamePause() const { return isGamePause; }

void GameManager::StartGame() {
    if (fsm) fsm->Fire(Triggers::StartGame);
}

void GameManager::OnGameWinHandler() {
    // Once the flag says Won or Failed, further requests are dropped, so a soldier dying after a
    // loss cannot turn it into a win.
    if (isGameOver == GameOver::Running && fsm) fsm->Fire(Triggers::GameWin);
}

void GameManager::OnGameFailHandler() {
    if (isGameOver == GameOver::Running && fsm) fsm->Fire(Triggers::GameFail);
}

void GameManager::GamePause() {
    ++pauseCount;
    isGamePause = true;
}

void GameManager::GameResume() {
    // Pauses nest: two GamePause calls need two GameResume calls before the flag clears. A resume
    // without a pause takes the count to -1, which is put back to 0 so that the next pause still
    // needs just one resume.
    --pauseCount;
    if (pauseCount <= 0) {
        pauseCount = 0;
        isGamePause = false;
    }
}

void GameManager::OnPlayerNeededReviveHandler() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowReviveUI();
    // Re-adding by identity keeps one listener each, however many prompts open.
    ui->OnGiveUp.RemoveListener(this, &GameManager::OnGameFailHandler);
    ui->OnGiveUp.AddListener(this, &GameManager::OnGameFailHandler);
    ui->OnRevive.RemoveListener(this, &GameManager::OnReviveAccepted);
    ui->OnRevive.AddListener(this, &GameManager::OnReviveAccepted);
}

void GameManager::OnReviveAccepted() {
    if (auto* player = gameObject()->GetEngine()->FindObjectOfType<Control::PlayerController>()) player->Revive();
    if (UIManager* ui = UIManager::Instance()) ui->ResumeGame();
}

void GameManager::OnEnterState(const engine::State& state) {
    const std::string& id = state.id;
    if (id == States::Default) {
        isGameOver = GameOver::Running;
    } else if (id == States::Started) {
        // A time scale changed earlier is back at 1 before the listeners run, as in the win and
        // fail branches below.
        engine::Time::SetTimeScale(1);
        isGameStart = true;
        OnGameStart.Invoke();
    } else if (id == States::Won) {
        engine::Time::SetTimeScale(1);
        // Set before the event is raised, so a listener that asks IsGameOver already sees the
        // result.
        isGameOver = GameOver::Won;
        OnGameWin.Invoke();
    } else if (id == States::Failed) {
        engine::Time::SetTimeScale(1);
        isGameOver = GameOver::Failed;
        OnGameFail.Invoke();
    } else if (id == States::Paused) {
        engine::Time::SetTimeScale(1);
        isGamePause = true;
    } else if (id == States::Resumed) {
        engine::Time::SetTimeScale(1);
        isGamePause = false;
    }
}

}  // namespace VantorGame::Managers
