#pragma once
// A state machine component authored in data: string state ids, an entry state and
// transitions on named triggers. Owners listen to the entered / updated / exited
// notifications. Triggers fired from inside a notification are queued and handled
// after the current transition, within the same Fire call; a trigger with no
// transition from the current state is ignored.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

struct StateTransition {
    std::string from;     // state id, or "*" for any state
    std::string trigger;
    std::string to;
    void Reflect(Reflector& r);
};

/// What a notification carries: the state concerned.
struct State {
    std::string id;
};

class StateMachine : public Component {
public:
    static constexpr const char* AnyState = "*";

    std::vector<std::string> states;
    std::string entryState;
    std::vector<StateTransition> transitions;
    /// Log each state entered (for the debug overlay and tests).
    bool logTransitions = false;

    Event<const State&> onEnter;
    Event<const State&> onUpdate;
    Event<const State&> onExit;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    /// Fires a trigger; enters the entry state first if the machine has not yet started.
    void Fire(const std::string& trigger);
    /// The current state id (empty before the entry state is entered).
    const std::string& CurrentState() const { return current; }
    bool IsInState(const std::string& id) const { return current == id; }
    /// Enters the entry state now if not done yet.
    void EnsureStarted();
    /// Whether some transition from the current state handles the trigger.
    bool CanFire(const std::string& trigger) const;

private:
    const StateTransition* FindTransition(const std::string& trigger) const;
    void Drain();
    void Enter(const std::string& id);

    std::string current;
    std::deque<std::string> queue;
    bool entered = false;
    bool busy = false;
};

}  // namespace engine
