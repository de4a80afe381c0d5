#pragma once
// Runs the started routines: checks each one's innermost wait in the frame phase
// that wait belongs to and resumes it when satisfied.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

enum class RoutinePhase : int { Fixed = 1, Update = 4, EndOfFrame = 9 };

class RoutineScheduler {
public:
    RoutineScheduler(const TimeState& time) : time(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine, int currentPhase);
    void Stop(RoutineHandle handle);
    void StopOwner(const Component* owner);
    void StopAll();
    /// Resumes every routine whose wait belongs to `phase` and is satisfied.
    void Run(RoutinePhase phase);
    size_t Count() const;

    int currentPhase = 0;

private:
    struct Task {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        bool stopped = false;
    };
    static Routine::Handle Leaf(Routine::Handle h);
    bool Ready(Routine::promise_type& p, RoutinePhase phase) const;
    void Stamp(Routine::Handle root);
    void Step(Task& task);
    void Finish(Task& task);
    void Compact();

    const TimeState& time;
    std::vector<std::unique_ptr<Task>> tasks;
    Task* running = nullptr;
    uint64_t nextId = 1;
    int depth = 0;
};

}  // namespace engine
