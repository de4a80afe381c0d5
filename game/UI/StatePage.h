#pragma once
// A page that an authored state of the interface's page machine shows by itself (the
// boss alert, the level-won banner): it is active exactly while the machine on this
// object is in `stateId`. Sits beside the page machine, so it listens while the page it
// shows is hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"

namespace engine {
class GameObject;
}

namespace VantorGame::UI {

class StatePage : public engine::Component {
public:
    std::string stateId;
    engine::Ref<engine::GameObject> page;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

private:
    void OnEnter(const engine::State& s);
    void OnExit(const engine::State& s);
};

}  // namespace VantorGame::UI
