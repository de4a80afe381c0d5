// Every base level: how long it takes to load (from the level progression's start of the
// load to the level standing ready, the spy on his path), against loading a plain scene of
// 250 boxes with colliders (about a level's object count) in the same run; and the game logic per frame of the largest level (the most objects) played
// headless by the autopilot from its first frame of play to the win, against a frame of the
// same engine with no scene. Goals: every level loads in under 100 ms, and the largest
// level's logic takes under 1 ms a frame. Wall time and the main thread's CPU time are both
// given for the frames: on a busy machine the wall clock also counts preemptions.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"
#include "support/ShippedAssets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/UIManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadFrames = 120;
constexpr int kMaxFrames = 6000;

std::unique_ptr<Engine> NewEngine() { return vantor::bench::ShippedAssets::Get().NewEngine(); }

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Starts level n and runs frames until it stands ready (its scene is the active one and the
// spy is on his path); the spy, or null when it never does.
VantorGame::Control::PlayerController* LoadLevel(Engine& eng, int n) {
    if (!VantorGame::Core::StartAtLevel(eng, n)) return nullptr;
    // Whatever scene the level tables map it to.
    std::string prefix = VantorGame::Levels::LevelsManager::SceneName(0);
    prefix.pop_back();
    for (int i = 0; i < kLoadFrames; ++i) {
        eng.Tick(kFrame);
        if (SceneManager::Of(&eng)->GetActiveScene().name.rfind(prefix, 0) != 0) continue;
        if (auto* spy = eng.FindObjectOfType<VantorGame::Control::PlayerController>()) return spy;
    }
    return nullptr;
}

// The base levels, from the level tables.
int BaseLevels() {
    auto eng = NewEngine();
    VantorGame::Core::SpawnPersistentObjects(*eng);
    auto* levels = VantorGame::Levels::LevelsManager::Instance();
    if (!levels) return 0;
    return levels->maxBaseLevel > 0 ? levels->maxBaseLevel : int(levels->levelMapping.size());
}

// Objects in each level once it stands ready, to find the largest.
std::map<int, size_t>& ObjectCounts() {
    static std::map<int, size_t> counts;
    return counts;
}

// The baseline: 250 lit boxes with colliders, a level's worth of plain objects.
const std::string& PlainScene() {
    static const std::string scene = [] {
        std::string json = R"({"objects": [)";
        for (int i = 0; i < 250; ++i) {
            if (i) json += ",";
            json += R"({"name": "Box )" + std::to_string(i) + R"(", "transform": {"position": [)" +
                    std::to_string(i % 16) + ", 0, " + std::to_string(i / 16) + R"(]},
                "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": "#808080"}},
                               {"type": "BoxCollider"}]})";
        }
        return json + "]}";
    }();
    return scene;
}

void BM_LoadPlainScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = NewEngine();
        state.ResumeTiming();
        if (!SceneManager::Of(eng.get())->LoadSceneFromString(PlainScene(), "scenes/Plain.json"))
            state.SkipWithError("the plain scene does not load");
        eng->Tick(kFrame);
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPlainScene)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = NewEngine();
        state.ResumeTiming();
        auto* spy = LoadLevel(*eng, level);
        state.PauseTiming();
        if (!spy) {
            state.SkipWithError("the level does not load");
            return;
        }
        ObjectCounts()[level] = eng->ObjectCount();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(ObjectCounts()[level]);
}

void BM_BaselineEmptyFrame(benchmark::State& state) {
    auto eng = NewEngine();
    for (auto _ : state) eng->Tick(kFrame);
}
BENCHMARK(BM_BaselineEmptyFrame);

struct FrameTimes {
    int level = 0;
    std::vector<double> wall, cpu;
    bool won = false;
};
FrameTimes& Played() {
    static FrameTimes times;
    return times;
}

// The largest level, played once by the autopilot; each frame of play is timed.
void BM_LargestLevelPlaythrough(benchmark::State& state) {
    int largest = 0;
    size_t most = 0;
    for (auto [level, objects] : ObjectCounts())
        if (objects > most) most = objects, largest = level;
    if (!largest) {
        state.SkipWithError("no level loaded");
        return;
    }
    FrameTimes& times = Played();
    times = FrameTimes{};
    times.level = largest;
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = NewEngine();
        auto* spy = LoadLevel(*eng, largest);
        if (!spy) {
            state.SkipWithError("the level does not load");
            return;
        }
        auto* pilot = spy->gameObject()->AddComponent<VantorGame::Control::Autopilot>();
        if (auto* ui = VantorGame::Managers::UIManager::Instance())
            ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
        state.ResumeTiming();
        using Result = VantorGame::Control::Autopilot::Result;
        for (int i = 0; i < kMaxFrames && pilot->result() == Result::None; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadCpuSeconds();
            eng->Tick(kFrame);
            times.cpu.push_back(ThreadCpuSeconds() - c0);
            times.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        times.won = pilot->result() == Result::Won;
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["level"] = largest;
    state.counters["frames"] = double(times.wall.size());
    state.counters["won"] = times.won;
}

void Report(const vantor::bench::RatioReporter& r, int levels) {
    const double plain = r.Seconds("BM_LoadPlainScene");
    double slowest = 0;
    int slowestLevel = 0;
    std::printf("\nLevel loads, against the plain scene of this run (%.2f ms):\n", plain * 1e3);
    for (int n = 1; n <= levels; ++n) {
        const double s = r.Seconds("BM_LoadLevel/" + std::to_string(n));
        if (s <= 0) {
            std::printf("  level %2d: not measured (filtered out, or it did not load)\n", n);
            continue;
        }
        std::printf("  level %2d: %7.2f ms = %5.2f x the plain scene, %zu objects\n", n, s * 1e3,
                    plain > 0 ? s / plain : 0.0, ObjectCounts()[n]);
        if (s > slowest) slowest = s, slowestLevel = n;
    }
    if (slowestLevel)
        std::printf("Slowest: level %d, %.2f ms (%.2f x the plain scene; goal under 100 ms: %s)\n", slowestLevel,
                    slowest * 1e3, plain > 0 ? slowest / plain : 0.0, slowest < 0.1 ? "met" : "MISSED");
    const double base = r.Seconds("BM_BaselineEmptyFrame");
    const FrameTimes& played = Played();
    if (base <= 0 || played.wall.empty()) return;
    std::printf("\nLogic per frame of the largest level (%d, %s), against an empty frame of this run (%.4f ms):\n",
                played.level, played.won ? "won" : "NOT won", base * 1e3);
    for (auto [what, frames] : {std::pair{"wall", played.wall}, std::pair{"cpu ", played.cpu}}) {
        std::vector<double> t = frames;
        std::sort(t.begin(), t.end());
        double mean = 0;
        for (double x : t) mean += x;
        mean /= double(t.size());
        const double p99 = t[std::min(t.size() - 1, size_t(double(t.size()) * 0.99))];
        std::printf("  %s, %zu frames: mean %.3f ms (%.1f x), 99th percentile %.3f ms (%.1f x), slowest %.3f ms "
                    "(%.1f x); goal: mean under 1 ms: %s\n",
                    what, t.size(), mean * 1e3, mean / base, p99 * 1e3, p99 / base, t.back() * 1e3, t.back() / base,
                    mean < 1e-3 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = BaseLevels();
    for (int n = 1; n <= levels; ++n)
        benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)->Arg(n)->Unit(benchmark::kMillisecond);
    // After the loads, which find the largest level.
    benchmark::RegisterBenchmark("BM_LargestLevelPlaythrough", BM_LargestLevelPlaythrough)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // The ratios are printed by Report: the loads against the plain scene, the frames against
    // an empty one.
    return vantor::bench::RunWithRatios(argc, argv, {}, [levels](const auto& r) { Report(r, levels); });
}
