// Every base level: how long it takes to load (from the level progression's start of the
// load to the level standing ready, the spy on his path), against loading a plain scene of
// 250 boxes with colliders (about a level's object count) in the same run; and the game
// logic per frame of every level played headless by the autopilot from its first frame of
// play to the win, against a frame of the same engine with no scene: the mean, the 99th
// percentile and the slowest frame. Goals: every level loads in under 100 ms; no frame of
// play takes more than 2 ms of logic, and the mean stays under 1 ms. The goals are judged on
// the main thread's CPU time; the wall clock is given as well (on a busy machine it also
// counts preemptions). VANTOR_BENCH_SLOW=<ms> names every frame of play slower than that.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"
#include "support/FrameStats.h"
#include "support/ShippedAssets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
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

// Starts level n and runs frames until it stands ready (its scene is the active one and the
// spy is on his path); the spy, or null when it never does. `slowestTick`, when given, gets
// the slowest of the frames run meanwhile (the load itself happens in one of them).
VantorGame::Control::PlayerController* LoadLevel(Engine& eng, int n, double* slowestTick = nullptr) {
    if (!VantorGame::Core::StartAtLevel(eng, n)) return nullptr;
    // Whatever scene the level tables map it to.
    std::string prefix = VantorGame::Levels::LevelsManager::SceneName(0);
    prefix.pop_back();
    for (int i = 0; i < kLoadFrames; ++i) {
        double wall = 0, cpu = 0;
        vantor::bench::TimeFrame([&] { eng.Tick(kFrame); }, wall, cpu);
        if (slowestTick) *slowestTick = std::max(*slowestTick, cpu);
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

// Objects in each level once it stands ready.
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

// Level 12 standing ready; an object that has a parent, to move among its siblings.
GameObject* LevelForLookups(Engine& eng) {
    if (!LoadLevel(eng, 12)) return nullptr;
    for (Collider* c : eng.FindObjectsOfType<Collider>())
        if (c->transform()->parent()) return c->gameObject();
    return nullptr;
}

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

// What the first frame of play spends most of its time on: a character putting on a skin,
// one copy of a skin template (about 30 parts with colliders, joints and meshes), built and
// destroyed again. The template's assets are loaded before timing.
void BM_CopySkinTemplate(benchmark::State& state) {
    auto eng = NewEngine();
    auto prefab = AssetDatabase::Current().LoadPrefab("prefabs/skins/Soldier");
    if (!prefab) {
        state.SkipWithError("the skin template does not load");
        return;
    }
    eng->DestroyImmediate(prefab->Instantiate(*eng));
    for (auto _ : state) {
        GameObject* copy = prefab->Instantiate(*eng);
        state.PauseTiming();
        eng->DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopySkinTemplate)->Unit(benchmark::kMicrosecond);

// A scene-wide lookup of a type others derive from, in a loaded level (12, with barrels):
// the colliders a navmesh update gathers, as the engine answers it from its per-type lists
// (arg 0: nothing changed since the last lookup; arg 1: the hierarchy changed, so the
// merged order is made again), against the walk of every object it replaced.
GameObject* LevelForLookups(Engine& eng);
void BM_FindCollidersInLevel(benchmark::State& state) {
    auto eng = NewEngine();
    GameObject* mover = LevelForLookups(*eng);
    if (!mover) {
        state.SkipWithError("the level does not load");
        return;
    }
    const bool reorder = state.range(0) != 0;
    size_t found = 0;
    for (auto _ : state) {
        if (reorder) mover->transform()->SetSiblingIndex(0);
        found = eng->FindObjectsOfType<Collider>().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["colliders"] = double(found);
}
BENCHMARK(BM_FindCollidersInLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WalkCollidersInLevel(benchmark::State& state) {
    auto eng = NewEngine();
    if (!LevelForLookups(*eng)) {
        state.SkipWithError("the level does not load");
        return;
    }
    for (auto _ : state) {
        std::vector<Collider*> out;
        for (GameObject* r : eng->RootObjects()) {
            if (r->IsDestroying()) continue;
            auto v = r->GetComponentsInChildren<Collider>();
            out.insert(out.end(), v.begin(), v.end());
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WalkCollidersInLevel)->Unit(benchmark::kMicrosecond);

void BM_BaselineEmptyFrame(benchmark::State& state) {
    auto eng = NewEngine();
    for (auto _ : state) eng->Tick(kFrame);
}
BENCHMARK(BM_BaselineEmptyFrame);

// Frames of play of each level, in seconds.
struct Playthrough {
    std::vector<double> wall, cpu;
    double slowestLoadTick = 0;  // CPU time of the slowest frame while the level loaded
    bool won = false;
    int tilesPlaced = 0;  // navmesh tiles an update took from those built ahead
    int tilesLeft = 0;    // built ahead and still waiting at the end
};
std::map<int, Playthrough>& Played() {
    static std::map<int, Playthrough> played;
    return played;
}

// The bench's player on the spy and on the pages, as a playthrough starts them.
VantorGame::Control::Autopilot* StartPilots(VantorGame::Control::PlayerController& spy) {
    auto* pilot = spy.gameObject()->AddComponent<VantorGame::Control::Autopilot>();
    if (auto* ui = VantorGame::Managers::UIManager::Instance())
        ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
    return pilot;
}

// One level played once by the autopilot, from its first frame of play to its end; each
// frame of play is timed.
void BM_LevelPlaythrough(benchmark::State& state) {
    const int level = int(state.range(0));
    const char* slow = std::getenv("VANTOR_BENCH_SLOW");
    const double slowSeconds = slow ? std::atof(slow) * 1e-3 : 0;
    Playthrough& times = Played()[level];
    times = Playthrough{};
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = NewEngine();
        auto* spy = LoadLevel(*eng, level, &times.slowestLoadTick);
        if (!spy) {
            state.SkipWithError("the level does not load");
            return;
        }
        auto* pilot = StartPilots(*spy);
        state.ResumeTiming();
        using Result = VantorGame::Control::Autopilot::Result;
        for (int i = 0; i < kMaxFrames && pilot->result() == Result::None; ++i) {
            double wall = 0, cpu = 0;
            vantor::bench::TimeFrame([&] { eng->Tick(kFrame); }, wall, cpu);
            times.wall.push_back(wall);
            times.cpu.push_back(cpu);
            if (slow && cpu > slowSeconds)
                std::fprintf(stderr, "level %d, frame %d of play: %.3f ms cpu, %.3f ms wall\n", level, i, cpu * 1e3,
                             wall * 1e3);
        }
        times.won = pilot->result() == Result::Won;
        if (auto* nav = eng->GetSubsystem<NavigationSystem>()) {
            times.tilesPlaced = nav->PreparedTilesUsed();
            times.tilesLeft = nav->PreparedTiles();
        }
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(times.wall.size());
    state.counters["won"] = times.won;
    state.counters["tilesAhead"] = times.tilesPlaced;
}

// The first frame of play is the slowest of most levels and one playthrough gives one sample
// of it: each level is loaded again several times in fresh engines (the first load of the
// process has paid the first reads) and only that frame is timed, main thread CPU.
constexpr int kFirstFrameLoads = 7;
std::map<int, std::vector<double>>& FirstFrames() {
    static std::map<int, std::vector<double>> frames;
    return frames;
}

void BM_FirstFrameOfPlay(benchmark::State& state) {
    const int level = int(state.range(0));
    std::vector<double>& cpus = FirstFrames()[level];
    cpus.clear();
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < kFirstFrameLoads; ++n) {
            auto eng = NewEngine();
            auto* spy = LoadLevel(*eng, level);
            if (!spy) {
                state.SkipWithError("the level does not load");
                return;
            }
            StartPilots(*spy);
            double wall = 0, cpu = 0;
            vantor::bench::TimeFrame([&] { eng->Tick(kFrame); }, wall, cpu);
            cpus.push_back(cpu);
        }
        state.ResumeTiming();
    }
}

constexpr double kSlowestGoal = 2e-3, kMeanGoal = 1e-3;

void ReportPlaythroughs(double base);
void ReportFirstFrames(double base);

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
    if (const double copy = r.Seconds("BM_CopySkinTemplate"); copy > 0 && base > 0)
        std::printf("\nOne copy of a skin template: %.1f us = %.0f x the empty frame of this run\n", copy * 1e6,
                    copy / base);
    const double walk = r.Seconds("BM_WalkCollidersInLevel");
    if (walk > 0)
        for (const char* arg : {"0", "1"})
            if (const double find = r.Seconds(std::string("BM_FindCollidersInLevel/") + arg); find > 0)
                std::printf("Level 12's colliders found from the lists (%s): %.2f us = %.3f x the walk of the scene "
                            "(%.2f us)\n",
                            arg[0] == '0' ? "nothing changed" : "after a hierarchy change", find * 1e6, find / walk,
                            walk * 1e6);
    if (base <= 0) return;
    ReportPlaythroughs(base);
    ReportFirstFrames(base);
}

void ReportPlaythroughs(double base) {
    if (Played().empty()) return;
    std::printf("\nLogic per frame of play (main thread CPU), against an empty frame of this run (%.4f ms);\n"
                "ms (x the empty frame). Then the wall clock's slowest frame, the first frame of play (every\n"
                "object's Start) and the slowest after it; the load column is the slowest frame while the level\n"
                "loaded, which is not a frame of play:\n",
                base * 1e3);
    std::printf("  level frames result        mean                 p99              slowest (frame)     "
                "wall slowest   first  after it   load  tiles ahead: placed, left\n");
    int over = 0, overMean = 0, overAfterFirst = 0;
    for (auto& [level, p] : Played()) {
        const auto cpu = vantor::bench::Summarise(p.cpu);
        const auto wall = vantor::bench::Summarise(p.wall);
        if (!cpu.frames) continue;
        const bool tooSlow = cpu.max > kSlowestGoal;
        over += tooSlow;
        overMean += cpu.mean > kMeanGoal;
        // The first frame of play runs the Start of every object of the level and dresses
        // the characters: shown apart from the slowest of the frames after it.
        const double afterFirst =
            p.cpu.size() > 1 ? *std::max_element(p.cpu.begin() + 1, p.cpu.end()) : 0.0;
        overAfterFirst += afterFirst > kSlowestGoal;
        std::printf("  %5d %6zu %-7s %6.3f (%7.0f x) %6.3f (%7.0f x) %6.3f (%7.0f x) %5zu %8.3f ms %6.3f %6.3f ms "
                    "%7.2f ms  %3d %3d%s\n",
                    level, cpu.frames, p.won ? "won" : "NOT won", cpu.mean * 1e3, cpu.mean / base, cpu.p99 * 1e3,
                    cpu.p99 / base, cpu.max * 1e3, cpu.max / base, cpu.slowestFrame, wall.max * 1e3,
                    p.cpu.front() * 1e3, afterFirst * 1e3, p.slowestLoadTick * 1e3, p.tilesPlaced, p.tilesLeft,
                    tooSlow ? "  OVER 2 ms" : "");
    }
    std::printf("Goals: no frame of play over 2 ms: %s (%d levels over; %d after the first frame); mean under 1 ms: "
                "%s\n",
                over ? "MISSED" : "met", over, overAfterFirst, overMean ? "MISSED" : "met");
}

void ReportFirstFrames(double base) {
    if (FirstFrames().empty()) return;
    std::printf("\nFirst frame of play over %d fresh loads of each level (main thread CPU), against the empty frame:\n"
                "  level        median               slowest\n",
                kFirstFrameLoads);
    double worst = 0;
    for (auto& [level, frames] : FirstFrames()) {
        if (frames.empty()) continue;
        std::vector<double> t = frames;
        std::sort(t.begin(), t.end());
        const double median = t[t.size() / 2], slowestFirst = t.back();
        worst = std::max(worst, slowestFirst);
        std::printf("  %5d %7.3f ms (%7.0f x) %7.3f ms (%7.0f x)%s\n", level, median * 1e3, median / base,
                    slowestFirst * 1e3, slowestFirst / base, slowestFirst > kSlowestGoal ? "  OVER 2 ms" : "");
    }
    std::printf("Slowest first frame of play: %.3f ms (%.0f x the empty frame; goal under 2 ms: %s)\n", worst * 1e3,
                worst / base, worst > kSlowestGoal ? "MISSED" : "met");
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = BaseLevels();
    for (int n = 1; n <= levels; ++n)
        benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)->Arg(n)->Unit(benchmark::kMillisecond);
    for (int n = 1; n <= levels; ++n)
        benchmark::RegisterBenchmark("BM_LevelPlaythrough", BM_LevelPlaythrough)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (int n = 1; n <= levels; ++n)
        benchmark::RegisterBenchmark("BM_FirstFrameOfPlay", BM_FirstFrameOfPlay)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    // The ratios are printed by Report: the loads against the plain scene, the frames against
    // an empty one.
    return vantor::bench::RunWithRatios(argc, argv, {}, [levels](const auto& r) { Report(r, levels); });
}
