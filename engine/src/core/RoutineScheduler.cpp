/*
 * Drives coroutines that suspend on waits such as seconds, frames or nested routines. Start runs a
 * routine to its first wait, and Run later resumes those whose wait is satisfied in the given
 * phase. A task holds only the outermost coroutine; nested ones are linked through their promises,
 * and Leaf follows the links to the one actually waiting. Stopping only marks a task, and Compact
 * frees it once no routine is on the stack.
 */
#include "RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Frame times are sums of float steps; a deadline within this much counts as reached.
constexpr double kTimeEpsilon = 1e-5;

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Handle c = child.GetHandle();
    // Run the nested routine up to its first wait before the caller suspends.
    c.resume();
    // Returning false resumes the caller at once, so a nested routine that never waits costs no
    // frame.
    if (c.done()) return false;
    c.promise().parent = parent;
    auto& p = parent.promise();
    p.child = c;
    p.wait = WaitKind::Child;
    // The caller's wait has no time of its own; Stamp goes to the innermost routine instead.
    p.waitFresh = false;
    return true;
}

void Routine::ChildAwaiter::await_resume() {
    Handle c = child.GetHandle();
    if (c) {
        // Unlinks the finished child so that Leaf stops at the parent again. The link is absent
        // when the child finished without suspending.
        if (auto parent = c.promise().parent) parent.promise().child = {};
        // An exception inside the nested routine surfaces at the caller's co_await, where it can
        // be caught.
        if (auto err = c.promise().error) std::rethrow_exception(err);
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

Routine::Handle RoutineScheduler::Leaf(Routine::Handle h) {
    while (h && h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    return h;
}

void RoutineScheduler::Stamp(Routine::Handle root) {
    Routine::Handle leaf = Leaf(root);
    if (!leaf || leaf.done()) return;
    auto& p = leaf.promise();
    // Stamps each wait once. Doing it again would add the current time to a value that is already
    // a deadline.
    if (!p.waitFresh) return;
    p.waitFresh = false;
    p.frame = time.frameCount;
    p.phase = currentPhase;
    // Turns a duration into a deadline: waiting 2 seconds at time 10 stores 12.
    if (p.wait == WaitKind::Seconds) p.seconds = time.time + p.seconds;
    if (p.wait == WaitKind::Realtime) p.seconds = time.unscaledTime + p.seconds;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, FramePhase phase) {
    if (!routine.Valid() || routine.Done()) return {};
    auto task = std::make_unique<Task>();
    task->id = nextId++;
    task->owner = owner;
    task->root = routine.Release();
    // The task lives on the heap, so this pointer survives the vector growing when the routine
    // starts others during its first step.
    Task* raw = task.get();
    tasks.push_back(std::move(task));
    // Set before Step, because Stamp records the phase the first wait began in.
    currentPhase = phase;
    // A routine runs at once up to its first wait, as the caller expects.
    Step(*raw);
    return RoutineHandle{raw->id};
}

bool RoutineScheduler::Ready(Routine::promise_type& p, FramePhase phase) const {
    // Waits counted in frames resume on a later frame than the one they began in.
    bool laterFrame = time.frameCount > p.frame;
    switch (p.wait) {
        case WaitKind::None: return phase == FramePhase::Routines;
        case WaitKind::Seconds:
            return phase == FramePhase::Routines && laterFrame && time.time + kTimeEpsilon >= p.seconds;
        case WaitKind::Realtime:
            return phase == FramePhase::Routines && laterFrame && time.unscaledTime + kTimeEpsilon >= p.seconds;
        case WaitKind::NextFrame: return phase == FramePhase::Routines && laterFrame;
        // A missing predicate never satisfies Until, but it satisfies While at once on the next
        // frame.
        case WaitKind::Until: return phase == FramePhase::Routines && laterFrame && p.predicate && p.predicate();
        case WaitKind::While: return phase == FramePhase::Routines && laterFrame && !(p.predicate && p.predicate());
        // A wait begun earlier in the frame ends in the same frame; one begun during EndOfFrame
        // itself holds until the next.
        case WaitKind::EndOfFrame:
            return phase == FramePhase::EndOfFrame &&
                   (laterFrame || p.phase < FramePhase::EndOfFrame);
        // Equality is allowed here, so a wait begun in one fixed step can end in another fixed
        // step of the same frame.
        case WaitKind::FixedUpdate:
            return phase == FramePhase::FixedSteps && (laterFrame || p.phase <= FramePhase::FixedSteps);
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::Step(Task& task) {
    Routine::Handle leaf = Leaf(task.root);
    // Steps nest when a routine starts another, so the previous task is put back afterwards.
    Task* prev = running;
    running = &task;
    ++depth;
    leaf.promise().wait = WaitKind::None;
    leaf.resume();
    --depth;
    running = prev;
    // The routine was stopped while it ran. Its frame stays allocated until Compact.
    if (task.stopped) return;
    if (task.root.done()) {
        Finish(task);
        return;
    }
    Stamp(task.root);
}

void RoutineScheduler::Finish(Task& task) {
    // Errors are logged and end only this task; they do not reach the frame loop.
    if (auto err = task.root.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            std::string where = task.owner && task.owner->gameObject() ? task.owner->gameObject()->name : "?";
            Log::Error("routine on '" + where + "' failed: " + e.what());
        } catch (...) {
            Log::Error("routine failed with an unknown exception");
        }
    }
    task.stopped = true;
}

void RoutineScheduler::Run(FramePhase phase) {
    currentPhase = phase;
    // Routines started during this pass first run inside Start; they wait for a later pass.
    size_t count = tasks.size();
    // Stops made inside a step only mark tasks, because Compact returns while depth is above zero.
    // The list therefore does not shrink under the running step.
    for (size_t i = 0; i < count; ++i) {
        Task& t = *tasks[i];
        if (t.stopped) continue;
        Routine::Handle leaf = Leaf(t.root);
        if (!leaf || leaf.done()) continue;
        if (Ready(leaf.promise(), phase)) Step(t);
    }
    Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // Ids count up and are not reused, so the handle of a finished routine matches nothing.
    for (auto& t : tasks)
        if (t->id == handle.id) t->stopped = true;
    Compact();
}

void RoutineScheduler::StopOwner(const Component* owner) {
    for (auto& t : tasks)
        if (t->owner == owner) t->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& t : tasks) t->stopped = true;
    depth = 0;
    running = nullptr;
    Compact();
}

void RoutineScheduler::Compact() {
    // A routine that stops itself is still on the stack: free frames only when none runs.
    if (depth > 0) return;
    for (auto& t : tasks) {
        // The task holds a bare coroutine handle, so the frame must be destroyed before the task
        // is erased.
        if (t->stopped && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
    std::erase_if(tasks, [](const std::unique_ptr<Task>& t) { return t->stopped; });
}

size_t RoutineScheduler::Count() const {
    // Stopped tasks can linger until the next Compact and are left out.
    return size_t(std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return !t->stopped; }));
}

}  // namespace engine
