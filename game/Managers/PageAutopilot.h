#pragma once
// Answers the interface's pages as a careful player would, beside the spy's Autopilot:
// it starts the level from the main page, goes on past the boss alert, picks the first
// way on the branch page, declines the skin offer before a level, watches the revive
// video once per level (and gives up after that), and presses next on a win and retry on
// a failure. A reward pop-up is answered first, without videos: the wheel's free spin,
// one free card or chest, the online reward's plain claim, then the way out. Pages are
// pressed with what the space bar would reach, so a pop-up with a key of its own (the
// sign-in, the rating) is answered as that key would before the page under it. Each page is
// looked at for a moment before it is answered. Sits on the UI manager's object; `vantor --autoplay`
// adds one to every level it plays.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/StateMachine.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace VantorGame::Managers {

class UIManager;

/// How one level went, told when its result page has been answered.
struct LevelReport {
    int32_t level = 0;
    bool won = false;
    /// Frames from the level's first frame to the answer.
    int64_t frames = 0;
    /// Revive pages shown (deaths and captures).
    int32_t deaths = 0;
    /// Revives that paid out.
    int32_t revives = 0;
    /// "level 2 won frames 1234 deaths 1 revives 1"
    std::string Line() const;
};

class PageAutopilot : public engine::Component {
public:
    /// Seconds (real time) a page is looked at before it is answered.
    float answerDelay = 0.5f;
    /// Revive videos watched per level before giving up.
    int32_t revivesPerLevel = 1;

    /// Raised once, when the result page has been answered.
    engine::Event<const LevelReport&> onAnswered;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    const LevelReport& report() const { return levelReport; }
    bool answered() const { return done; }

private:
    void Answer(UIManager& ui, const std::string& state);
    /// Presses the button the space bar would reach now (a pop-up's before its page's);
    /// null when the key reaches no button.
    engine::Button* PressMainButton(UIManager& ui);
    /// Whether `object` sits on a pop-up (the reward and sign-in pop-ups, the rating).
    static bool OnPopup(UIManager& ui, engine::GameObject& object);
    /// Goes on from the answered result page: a pop-up over it first, then its own button.
    void LeadOn(UIManager& ui);
    /// Answers the open reward pop-up one step; false when it has nothing to press yet.
    bool AnswerPopup(UIManager& ui);
    void OnRevived() { ++levelReport.revives; }
    void OnEnterState(const engine::State& s);

    LevelReport levelReport;
    float seen = 0;
    bool answeredState = false;
    int32_t revivesAsked = 0;
    bool listening = false;
    bool done = false;
    /// A pop-up over the result page was closed; the page itself is still to press.
    bool leadOnPending = false;
};

}  // namespace VantorGame::Managers
