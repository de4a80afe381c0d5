#pragma once
// A value that lives for one run of the game: static in the code that keeps it (it outlasts
// scene loads), but a new engine is a new run and finds the value back at its start. Tests
// and the level report start many runs in one process; a plain static would carry one run's
// counts into the next.
#include <cstdint>

#include "engine/core/Engine.h"

namespace VantorGame::Shared {

template <class T>
class PerRun {
public:
    constexpr explicit PerRun(T atStart) : atStart(atStart), value(atStart) {}
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    operator T() const { return Current(); }
    PerRun& operator=(T v) {
        Current() = v;
        return *this;
    }
    PerRun& operator--() {
        --Current();
        return *this;
    }
    PerRun& operator++() {
        ++Current();
        return *this;
    }
    /// This run's value, to change in place (a cache filled on first use, say).
    T& Get() { return Current(); }

private:
    T& Current() const {
        const engine::Engine* e = engine::Engine::Current();
        const uint64_t id = e ? e->RunId() : 0;
        if (id != run) {
            run = id;
            value = atStart;
        }
        return value;
    }

    const T atStart;
    mutable T value;
    mutable uint64_t run = 0;
};

}  // namespace VantorGame::Shared
