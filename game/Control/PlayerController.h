#pragma once
// The player's spy. This holds the events the game flow listens to and the revive
// command; walking, targeting, cover and the dramatic sequences build on it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"

namespace VantorGame::Control {

class PlayerController : public engine::Component {
public:
    engine::Event<> OnDie;
    engine::Event<> OnRevive;
    engine::Event<> OnCatched;
    engine::Event<> OnComplete;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Fires "Revive": the game flow calls it when the player accepts the revive offer.
    void Revive();
    /// Fires "Move" when the spy may move (the pad was pressed).
    void StartMove();
    /// Fires "Stop" when the spy may move (the pad was released).
    void StopMove();
    /// False once won, while choosing a branch, caught or dead, and while play is paused.
    bool CanMove() const;

    engine::Ref<engine::StateMachine> fsm;
    bool isWin = false;
    bool isMoving = false;
    bool isCatched = false;
    bool isDeaded = false;
    bool branchMode = false;
};

}  // namespace VantorGame::Control
