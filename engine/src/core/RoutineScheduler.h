#pragma once
// Runs the started routines: checks each one's innermost wait in the frame phase
// that wait belongs to and resumes it when satisfied.
#include <memory>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler(const TimeState& time) : time(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine, FramePhase currentPhase);
    void Stop(RoutineHandle handle);
    void StopOwner(const Component* owner);
    void StopAll();
    /// Resumes every routine whose wait belongs to `phase` (FixedSteps, Routines or
    /// EndOfFrame) and is satisfied.
    void Run(FramePhase phase);
    size_t Count() const;

    /// The step of the frame being run; the engine sets it as the frame goes.
    FramePhase currentPhase = FramePhase::None;

private:
    struct Task {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        bool stopped = false;
    };
    static Routine::Handle Leaf(Routine::Handle h);
    bool Ready(Routine::promise_type& p, FramePhase phase) const;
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
