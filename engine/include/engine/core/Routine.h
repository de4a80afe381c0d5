#pragma once
// Timed routines on C++20 coroutines. A routine is a method returning Routine that
// co_awaits one of the waits below (or another Routine) and is run by the engine's
// scheduler with Component::StartCoroutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/FramePhase.h"

namespace engine {

enum class WaitKind : uint8_t {
    None,          // runnable now
    Seconds,       // scaled game time
    Realtime,      // unscaled time
    NextFrame,
    EndOfFrame,
    FixedUpdate,
    Until,         // predicate becomes true
    While,         // predicate becomes false
    Child,         // a nested routine is running
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        bool waitFresh = false;     // set by an awaiter; the scheduler stamps its start
        double seconds = 0;         // duration, then absolute deadline once stamped
        int64_t frame = 0;          // frame the wait began
        FramePhase phase = FramePhase::None;  // step of the frame the wait began in
        std::function<bool()> predicate;
        Handle child;               // nested routine being awaited (owned by the awaiter)
        Handle parent;              // routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                // A nested routine hands control straight back to the routine awaiting it.
                if (auto p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle GetHandle() const { return handle; }
    Handle Release() { return std::exchange(handle, {}); }

    struct ChildAwaiter;
    /// Awaiting a routine runs it nested: the caller resumes when it finishes.
    ChildAwaiter operator co_await() &&;

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    bool await_suspend(Handle parent);
    void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

namespace detail {
inline bool SetWait(Routine::Handle h, WaitKind kind, double seconds = 0,
                    std::function<bool()> pred = {}) {
    auto& p = h.promise();
    p.wait = kind;
    p.waitFresh = true;
    p.seconds = seconds;
    p.predicate = std::move(pred);
    return true;
}
}  // namespace detail

/// Waits the given seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of unscaled (real) time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::SetWait(h, WaitKind::Realtime, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::SetWait(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame (after LateUpdate and rendering).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::SetWait(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

/// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::SetWait(h, WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

/// Resumes on the first later frame on which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SetWait(h, WaitKind::Until, 0, std::move(predicate)); }
    void await_resume() const noexcept {}
};

/// Resumes on the first later frame on which the predicate is false.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SetWait(h, WaitKind::While, 0, std::move(predicate)); }
    void await_resume() const noexcept {}
};

/// Identifies a started routine, for StopCoroutine. Zero means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
