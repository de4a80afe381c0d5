// Frame cost of the engine core: per-component Update dispatch and per-routine resume,
// each against a baseline of the bare work measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr int kCount = 10000;

struct Counter {
    virtual ~Counter() = default;
    virtual void Update() { ++ticks; }
    int ticks = 0;
};

class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Baseline: a virtual call on each of 10,000 heap objects, the least any frame loop does.
void BM_BaselineVirtualUpdate(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<Counter>());
    for (auto _ : state) {
        for (auto& c : items) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BaselineVirtualUpdate);

void BM_TickComponents(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    for (int i = 0; i < kCount; ++i) eng.CreateGameObject("o")->AddComponent<Ticker>();
    eng.Tick(0.016f);
    for (auto _ : state) eng.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TickComponents);

class Waiter : public Component {
public:
    bool WantsUpdates() const override { return false; }
    Routine Loop() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
    int resumes = 0;
};

// Baseline for routines: a tick of the same engine with idle routine-less objects.
void BM_TickIdleObjects(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    for (int i = 0; i < kCount; ++i) eng.CreateGameObject("o")->AddComponent<Waiter>();
    eng.Tick(0.016f);
    for (auto _ : state) eng.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TickIdleObjects);

void BM_TickRoutines(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    for (int i = 0; i < kCount; ++i) {
        auto* w = eng.CreateGameObject("o")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    eng.Tick(0.016f);
    for (auto _ : state) eng.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TickRoutines);

}  // namespace

BENCHMARK_MAIN();
