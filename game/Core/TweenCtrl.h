#pragma once
// Holds an object's authored animations while level play is paused or has not
// started, by firing "Pause" and "Play" into the object's state machine on each change.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"

namespace VantorGame::Core {

class TweenCtrl : public engine::Component {
public:
    struct Triggers {
        static constexpr const char* Pause = "Pause";
        static constexpr const char* Play = "Play";
    };
    /// The object's graph handles both triggers.
    static const engine::StateContract& Contract();

    engine::Ref<engine::StateMachine> fsm;
    bool isPause = false;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
};

}  // namespace VantorGame::Core
