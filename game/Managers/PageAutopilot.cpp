#include "game/Managers/PageAutopilot.h"

#include "game/Levels/LevelsManager.h"
#include "game/Managers/PagePilot.h"
#include "game/Managers/UIManager.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"
#include "game/UI/KeyButton.h"
#include "game/UI/PlanManager.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/RateUI.h"
#include "game/UI/ReviveUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Transform.h"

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
    if (!ui || !ui->fsm) return;
    if (done) {
        // The result is reported; what is left is the pop-up that leads on.
        seen += engine::Time::unscaledDeltaTime();
        if (seen < answerDelay) return;
        if (AnswerPopup(*ui)) seen = 0;
        else if (leadOnPending) {
            seen = 0;
            LeadOn(*ui);
        }
        return;
    }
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
    // A pop-up over a page is answered first; over a result page it is what leads on, so
    // the result is reported before it (below, once done).
    const bool result = state == UIStates::LevelWin || state == UIStates::LevelFail;
    if (!result && ui->PopupOpen()) {
        if (AnswerPopup(*ui)) seen = 0;
        return;
    }
    Answer(*ui, state);
    if (done) seen = 0;
}

void PageAutopilot::OnEnterState(const engine::State& s) {
    // Every entry is a new page to answer, even one left and entered again within a frame.
    seen = 0;
    answeredState = false;
    if (s.id == UIStates::RevivePage) ++levelReport.deaths;
}

engine::Button* PageAutopilot::PressMainButton(UIManager& ui) {
    // What the space bar would press now, so a pop-up over the page answers first, as it
    // does for the player (a covered page's shortcut reaches nothing).
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* target = events ? events->KeyTarget(engine::KeyCode::Space) : nullptr;
    if (!target || target->IsDestroying() || !target->GetComponent<UI::KeyButton>()) return nullptr;
    auto* button = target->GetComponent<engine::Button>();
    if (!button || !button->IsActiveAndInteractable()) return nullptr;
    if (OnPopup(ui, *target)) engine::Log::Info("autoplay: answering the pop-up over the page");
    PagePilot::Press(*button);
    return button;
}

bool PageAutopilot::OnPopup(UIManager& ui, engine::GameObject& object) {
    auto under = [&](const engine::Component* holder) {
        if (!holder) return false;
        for (engine::Transform* t = object.transform(); t; t = t->parent())
            if (t == holder->transform()) return true;
        return false;
    };
    return under(ui.Popups()) || under(ui.rateUI.Get());
}

namespace {
bool Pressable(engine::Button* b) { return b && b->IsActiveAndInteractable(); }
bool PressLogged(engine::Button* b, const char* what) {
    if (!Pressable(b)) return false;
    engine::Log::Info(std::string("autoplay: ") + what);
    PagePilot::Press(*b);
    return true;
}
bool Open(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
}  // namespace

bool PageAutopilot::AnswerPopup(UIManager& ui) {
    UI::PlanManager* p = ui.Popups();
    if (!p) return false;
    if (Rewards::Roulette* r = p->_Roulette.Get(); Open(r)) {
        if (r->IsStar) return false;  // the wheel is turning
        return PressLogged(r->_ButtonLuck.Get(), "free spin") || PressLogged(r->_ButtonTomorrow.Get(), "wheel done") ||
               PressLogged(r->_ButtonClose.Get(), "closing the wheel");
    }
    if (Rewards::Flop* f = p->_Flop.Get(); Open(f)) {
        if (f->getNum == 0)
            for (auto& card : f->_cellBatton)
                if (PressLogged(card.Get(), "turning the free card")) return true;
        return PressLogged(f->ButtonNext.Get(), "continue after the cards");
    }
    if (Rewards::RewardBox* b = p->_RewardBox.Get(); Open(b)) {
        if (b->OpenSum == 0)
            for (auto& box : b->_cellBatton)
                if (PressLogged(box.Get(), "opening the free chest")) return true;
        return PressLogged(b->_ButtonBack.Get(), "leaving the chests");
    }
    if (Rewards::GameOnline* o = p->_GameOnline.Get(); o && o->_RewardDelog && o->_RewardDelog->activeInHierarchy())
        return PressLogged(o->_ButtonGet.Get(), "claiming the online reward");
    return false;
}

void PageAutopilot::Answer(UIManager& ui, const std::string& state) {
    if (state == UIStates::MainPage || state == UIStates::BossAlert || state == UIStates::BranchPage) {
        // The press may move the interface on at once (the main page of a boss level opens
        // the boss alert): that new page is still to be answered.
        const std::string pressedOn = state;
        engine::Button* pressed = PressMainButton(ui);
        // A pop-up answered (the sign-in claimed, say) leaves the page under it to answer.
        if (pressed && OnPopup(ui, *pressed->gameObject())) {
            seen = 0;
            return;
        }
        if (ui.fsm && ui.fsm->CurrentState() == pressedOn) answeredState = pressed != nullptr;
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
        LeadOn(ui);
    }
}

void PageAutopilot::LeadOn(UIManager& ui) {
    leadOnPending = false;
    if (ui.PopupOpen()) return;  // the reward pop-up's own way out leads on
    engine::Button* pressed = PressMainButton(ui);
    // A pop-up over the result page (the rating) is closed first; the page is pressed after.
    if (pressed && OnPopup(ui, *pressed->gameObject())) {
        leadOnPending = true;
        return;
    }
    if (!pressed) {
        if (levelReport.won) PagePilot::NextLevel(ui);
        else PagePilot::ReloadLevel(ui);
    }
}

}  // namespace VantorGame::Managers
