#include "game/Managers/PageAutopilot.h"

#include "game/Levels/LevelsManager.h"
#include "game/Managers/PagePilot.h"
#include "game/Managers/UIManager.h"
#include "game/UI/KeyButton.h"
#include "game/UI/PlanManager.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/ReviveUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace VantorGame::Managers {

std::string LevelReport::Line() const {
    return "level " + std::to_string(level) + (won ? " won" : " failed") + " frames " + std::to_string(frames) +
           " deaths " + std::to_string(deaths) + " revives " + std::to_string(revives);
}

void PageAutopilot::Reflect(engine::Reflector& r) {
    r.Field("answerDelay", answerDelay);
    r.Field("revivesPerLevel", revivesPerLevel);
}

void PageAutopilot::Start() {
    auto* lm = Levels::LevelsManager::Instance();
    levelReport.level = lm && lm->CurrentLevelIndex() > 0 ? lm->CurrentLevelIndex() : 1;
}

void PageAutopilot::Update() {
    auto* ui = GetComponent<UIManager>();
    if (!ui || !ui->fsm || done) return;
    if (!listening) {
        listening = true;
        ui->OnRevive.AddListener(this, &PageAutopilot::OnRevived);
        ui->fsm->onEnter.AddListener(this, &PageAutopilot::OnEnterState);
        OnEnterState(engine::State{ui->fsm->CurrentState()});
    }
    ++levelReport.frames;
    const std::string& state = ui->fsm->CurrentState();
    if (answeredState) return;
    seen += engine::Time::unscaledDeltaTime();
    if (seen < answerDelay) return;
    Answer(*ui, state);
}

void PageAutopilot::OnEnterState(const engine::State& s) {
    // Every entry is a new page to answer, even one left and entered again within a frame.
    seen = 0;
    answeredState = false;
    if (s.id == UIStates::RevivePage) ++levelReport.deaths;
}

bool PageAutopilot::PressMainButton(UIManager& ui) {
    for (UI::KeyButton* key : ui.gameObject()->GetComponentsInChildren<UI::KeyButton>(false)) {
        auto* button = key->GetComponent<engine::Button>();
        if (!button || !button->IsActiveAndInteractable() || key->gameObject()->IsDestroying()) continue;
        PagePilot::Press(*button);
        return true;
    }
    return false;
}

void PageAutopilot::Answer(UIManager& ui, const std::string& state) {
    if (state == UIStates::MainPage || state == UIStates::BossAlert || state == UIStates::BranchPage) {
        // The press may move the interface on at once (the main page of a boss level opens
        // the boss alert): that new page is still to be answered.
        const std::string pressedOn = state;
        const bool pressed = PressMainButton(ui);
        if (ui.fsm && ui.fsm->CurrentState() == pressedOn) answeredState = pressed;
        return;
    }
    if (state == UIStates::LevelStart) {
        // The skin offer before the level: declined (the autopilot watches no video for a skin).
        auto* holder = UI::PlanManager::Instance();
        UI::UIEnterExtend* offer = holder ? holder->_EnterExtend.Get() : nullptr;
        engine::Button* back = offer ? offer->buttonBack.Get() : nullptr;
        if (back && offer->gameObject()->activeInHierarchy() && back->IsActiveAndInteractable()) {
            answeredState = true;
            PagePilot::Press(*back);
        }
        return;
    }
    if (state == UIStates::RevivePage) {
        UI::ReviveUI* revive = ui.reviveUI.Get();
        if (!revive) return;
        const bool watch = revivesAsked < revivesPerLevel;
        engine::Button* button = watch ? revive->btnRevive.Get() : revive->btnGiveUp.Get();
        if (!button || !button->IsActiveAndInteractable()) return;
        if (watch) ++revivesAsked;
        engine::Log::Info(watch ? "autoplay: watching the revive video" : "autoplay: giving up");
        answeredState = true;
        PagePilot::Press(*button);
        return;
    }
    if (state == UIStates::LevelWin || state == UIStates::LevelFail) {
        levelReport.won = state == UIStates::LevelWin;
        // The report goes first: the answer may start the next level's load.
        done = true;
        answeredState = true;
        engine::Log::Info("autoplay: " + levelReport.Line());
        onAnswered.Invoke(levelReport);
        if (!PressMainButton(ui)) {
            if (levelReport.won) PagePilot::NextLevel(ui);
            else PagePilot::ReloadLevel(ui);
        }
    }
}

}  // namespace VantorGame::Managers
