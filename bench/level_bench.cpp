// Game logic per frame of a shipped level played headless by the autopilot, from the
// first frame of play to the win: the mean, the 99th percentile and the slowest frame,
// against a frame of the same engine with no scene loaded (the baseline, in this run).
// The slowest frame is what a player feels; it should stay under 2 ms. Wall time and the
// main thread's CPU time are both given: on a busy machine the wall clock also counts the
// moments the thread was not running.
#include <benchmark/benchmark.h>

#include "support/FrameStats.h"
#include "support/RatioReporter.h"
#include "support/ShippedAssets.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/UIManager.h"
#include "game/VantorGame.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;
constexpr int kMaxFrames = 3000;

std::unique_ptr<Engine> NewEngine() { return vantor::bench::ShippedAssets::Get().NewEngine(); }

// Frame times of every playthrough of each level, in seconds: wall clock, and the main
// thread's CPU time, which a busy machine's preemptions do not inflate.
struct Frames {
    std::vector<double> wall, cpu;
};
std::map<int, Frames>& FrameTimes() {
    static std::map<int, Frames> times;
    return times;
}

void BM_BaselineEmptyFrame(benchmark::State& state) {
    auto eng = NewEngine();
    for (auto _ : state) eng->Tick(kFrame);
}
BENCHMARK(BM_BaselineEmptyFrame);

void BM_LevelPlaythrough(benchmark::State& state) {
    const int level = int(state.range(0));
    int frames = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = NewEngine();
        bool started = VantorGame::Core::StartAtLevel(*eng, level);
        for (int i = 0; i < 30 && eng->RunningRoutineCount() > 0; ++i) eng->Tick(kFrame);
        auto* spy = eng->FindObjectOfType<VantorGame::Control::PlayerController>();
        if (!started || !spy) {
            state.SkipWithError("the level does not start");
            return;
        }
        auto* pilot = spy->gameObject()->AddComponent<VantorGame::Control::Autopilot>();
        // The level starts from its interface's main page: a page pilot answers it, as --autoplay does.
        if (auto* ui = VantorGame::Managers::UIManager::Instance())
            ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
        state.ResumeTiming();
        for (int i = 0; i < kMaxFrames && pilot->result() == VantorGame::Control::Autopilot::Result::None; ++i) {
            double took = 0, cpu = 0;
            vantor::bench::TimeFrame([&] { eng->Tick(kFrame); }, took, cpu);
            FrameTimes()[level].wall.push_back(took);
            FrameTimes()[level].cpu.push_back(cpu);
            // VANTOR_BENCH_SLOW=1 names the frames over a millisecond.
            if (std::getenv("VANTOR_BENCH_SLOW") && took > 1e-3)
                std::fprintf(stderr, "frame %d: %.3f ms wall, %.3f ms cpu\n", i, took * 1e3, cpu * 1e3);
            ++frames;
        }
        won = won && pilot->result() == VantorGame::Control::Autopilot::Result::Won;
        state.counters["result"] = double(int(pilot->result()));
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["won"] = won;
}
BENCHMARK(BM_LevelPlaythrough)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

void Report(const vantor::bench::RatioReporter& r) {
    double base = r.Seconds("BM_BaselineEmptyFrame");
    if (base <= 0) return;
    std::printf("\nLogic per frame of play, against an empty frame of this run (%.4f ms):\n", base * 1e3);
    for (auto& [level, frames] : FrameTimes()) {
        for (auto [what, times] : {std::pair{"wall", frames.wall}, std::pair{"cpu ", frames.cpu}}) {
            if (times.empty()) continue;
            const auto t = vantor::bench::Summarise(times);
            std::printf("level %d %s, %zu frames: mean %.3f ms (%.1f x), 99th percentile %.3f ms (%.1f x), "
                        "slowest %.3f ms (%.1f x)\n",
                        level, what, t.frames, t.mean * 1e3, t.mean / base, t.p99 * 1e3, t.p99 / base, t.max * 1e3,
                        t.max / base);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv, {{"BM_LevelPlaythrough/3/iterations:5", "BM_BaselineEmptyFrame"}},
                                        Report);
}
