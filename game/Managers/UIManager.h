#pragma once
// The UI's page machine. This holds the revive prompt's events and the two triggers the
// game flow fires; the pages and their entry points build on it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"

namespace VantorGame::Managers {

class UIManager : public engine::Component {
public:
    engine::Event<> OnRevive;
    engine::Event<> OnGiveUp;

    UIManager();
    ~UIManager() override;
    static UIManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Fires "RevivePage": the revive page with its countdown.
    void ShowReviveUI();
    /// Fires "Resume": back to the play page after a revive.
    void ResumeGame();

    engine::Ref<engine::StateMachine> fsm;
};

}  // namespace VantorGame::Managers
