/*
 * A state machine driven by named triggers, which reports to its listeners through enter, update
 * and exit events. Fire puts a trigger in a queue and Drain works the queue off one transition at
 * a time, so a trigger fired from inside a handler waits for the current transition to finish.
 * Either Start or the first Fire enters the entry state, whichever comes first.
 */
#include "engine/core/StateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

void StateTransition::Reflect(Reflector& r) {
    r.Field("from", from);
    r.Field("trigger", trigger);
    r.Field("to", to);
}

void StateMachine::Reflect(Reflector& r) {
    r.Field("states", states);
    r.Field("entryState", entryState);
    r.Field("transitions", transitions);
    r.Field("logTransitions", logTransitions);
    r.Field("onEnter", onEnter);
    r.Field("onUpdate", onUpdate);
    r.Field("onExit", onExit);
    r.Method("Fire", &StateMachine::Fire);
}

void StateMachine::Start() { EnsureStarted(); }

void StateMachine::Update() {
    if (!entered) return;
    State s{current};
    onUpdate.Invoke(s);
}

void StateMachine::EnsureStarted() {
    if (entered) return;
    entered = true;
    if (entryState.empty()) {
        Log::Error("StateMachine on '" + name() + "' has no entry state");
        return;
    }
    // Marks the machine as busy so that triggers fired by the entry handlers are queued for the
    // Drain below.
    busy = true;
    Enter(entryState);
    Drain();
    busy = false;
}

const StateTransition* StateMachine::FindTransition(const std::string& trigger) const {
    // Transitions from the current state come before any-state ones.
    for (auto& t : transitions)
        if (t.trigger == trigger && t.from == current) return &t;
    for (auto& t : transitions)
        if (t.trigger == trigger && t.from == AnyState) return &t;
    return nullptr;
}

// Answers for the current state only. A queued trigger is looked up when its turn comes, by which
// time the state may differ.
bool StateMachine::CanFire(const std::string& trigger) const { return FindTransition(trigger) != nullptr; }

void StateMachine::Enter(const std::string& id) {
    current = id;
    if (logTransitions) Log::Info(name() + " → " + id);
    State s{current};
    onEnter.Invoke(s);
}

void StateMachine::Fire(const std::string& trigger) {
    queue.push_back(trigger);
    if (busy) return;  // handled by the Drain already running
    busy = true;
    if (!entered) {
        entered = true;
        if (!entryState.empty()) Enter(entryState);
    }
    Drain();
    busy = false;
}

void StateMachine::Drain() {
    while (!queue.empty()) {
        std::string trigger = std::move(queue.front());
        queue.pop_front();
        const StateTransition* t = FindTransition(trigger);
        // A trigger with no matching transition is dropped silently.
        if (!t) continue;
        // Copied before the handlers run, since one that edits the transitions could leave t
        // dangling.
        std::string to = t->to;
        State old{current};
        // current still names the old state during the exit event; Enter changes it.
        onExit.Invoke(old);
        Enter(to);
    }
}

}  // namespace engine
