// Cost of the engine core, each against a baseline of the bare work measured in the
// same run: per-component Update dispatch and per-routine resume; destroying 2k, 10k
// and 50k objects in one frame and tearing them down with the engine (linear: the time
// per object stays flat, like creating them); the world pose of an object deep in a
// hierarchy, read again and read after its root moved.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <memory>
#include <string>
#include <utility>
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

// Baseline for destroying: creating the same objects, per object.
void BM_BaselineCreate(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = int(state.range(0));
    for (auto _ : state) {
        auto eng = std::make_unique<Engine>();
        for (int i = 0; i < n; ++i) eng->CreateGameObject("o")->AddComponent<Ticker>();
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BaselineCreate)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Every object destroyed in one frame: the end-of-frame sweep.
void BM_DestroyInOneFrame(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<Engine>();
        std::vector<GameObject*> all;
        for (int i = 0; i < n; ++i) all.push_back(eng->CreateGameObject("o"));
        for (GameObject* g : all) g->AddComponent<Ticker>();
        eng->Tick(0.016f);
        state.ResumeTiming();
        for (GameObject* g : all) eng->Destroy(g);
        eng->Tick(0.016f);
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyInOneFrame)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The engine going down with every object in it.
void BM_Teardown(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<Engine>();
        for (int i = 0; i < n; ++i) eng->CreateGameObject("o")->AddComponent<Ticker>();
        eng->Tick(0.016f);
        state.ResumeTiming();
        eng.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Teardown)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

constexpr int kDepth = 20;

struct Chain {
    Engine eng;
    std::vector<Transform*> links;
    Chain() {
        Transform* parent = nullptr;
        for (int i = 0; i < kDepth; ++i) {
            Transform* t = eng.CreateGameObject("link", parent)->transform();
            t->SetLocalPosition({0, 0.1f, 0.2f});
            t->SetLocalRotation(math::Euler(3, 5, 0));
            links.push_back(t);
            parent = t;
        }
    }
};

// Baseline: composing the chain's twenty local matrices once, by hand.
void BM_BaselineComposeChain(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        Matrix4 m(1.0f);
        for (Transform* t : c.links)
            m = m * (glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                     glm::scale(Matrix4(1.0f), t->localScale()));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_BaselineComposeChain);

// The deepest link's position and rotation, as an arm's aiming reads them between rays.
void BM_DeepWorldPose(benchmark::State& state) {
    Chain c;
    Transform* leaf = c.links.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->position());
        benchmark::DoNotOptimize(leaf->rotation());
    }
}
BENCHMARK(BM_DeepWorldPose);

// The same after the root moved: the whole chain is composed again.
void BM_DeepWorldPoseAfterRootMove(benchmark::State& state) {
    Chain c;
    Transform* leaf = c.links.back();
    float x = 0;
    for (auto _ : state) {
        c.links.front()->SetLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(leaf->position());
        benchmark::DoNotOptimize(leaf->rotation());
    }
}
BENCHMARK(BM_DeepWorldPoseAfterRootMove);

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios = {
        {"BM_TickComponents", "BM_BaselineVirtualUpdate"},
        {"BM_TickRoutines", "BM_TickIdleObjects"},
        {"BM_DeepWorldPose", "BM_BaselineComposeChain"},
        {"BM_DeepWorldPoseAfterRootMove", "BM_BaselineComposeChain"},
    };
    for (const char* n : {"2000", "10000", "50000"}) {
        ratios.push_back({std::string("BM_DestroyInOneFrame/") + n, std::string("BM_BaselineCreate/") + n});
        ratios.push_back({std::string("BM_Teardown/") + n, std::string("BM_BaselineCreate/") + n});
    }
    return vantor::bench::RunWithRatios(argc, argv, ratios);
}
