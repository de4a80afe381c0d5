// A shipped level drawn on SDL's offscreen driver at 540x960, frame by frame: wall time
// and the process's CPU time (the software rasteriser's threads included) per frame,
// medians over 600 frames, with multisampling off and at 4 samples, against the empty
// scene (camera only) drawn the same way in this run. Level 3 is drawn twice: on its
// title page (the level behind the start page, the camera still) and in play (the
// autopilot walking the spy and the camera following him, the heads-up display over it). Pin it to two cores with taskset
// (scripts/bench does with VANTOR_BENCH_CPUS) for the phone-like figure. The CPU of the
// drawing thread alone (the game, the draw calls and the software rasteriser's vertex work
// and binning, which its rasteriser threads wait for) is given apart, and the page faults
// per frame (memory the driver or the game takes anew every frame).
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"
#include "support/ShippedAssets.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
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

constexpr int kFrames = 600;

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Samples {
    std::vector<double> wall, cpu, thread;
};
std::map<std::string, Samples>& AllSamples() {
    static std::map<std::string, Samples> s;
    return s;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

enum class Scene { Empty, TitlePage, InPlay };

const char* NameOf(Scene scene) {
    switch (scene) {
        case Scene::Empty: return "BM_BaselineEmptyScene/";
        case Scene::TitlePage: return "BM_LevelThree/";
        case Scene::InPlay: return "BM_LevelThreeInPlay/";
    }
    return "";
}

void Draw(benchmark::State& state, Scene scene, int samples) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto eng = vantor::bench::ShippedAssets::Get().NewEngine();
    vantor::App app;
    vantor::AppConfig config;
    config.hidden = true;
    config.vsync = false;
    config.multisampling = samples;
    std::string error;
    if (!app.Start(*eng, config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (scene != Scene::Empty) {
        if (!VantorGame::Core::StartAtLevel(*eng, 3)) {
            state.SkipWithError("level 3 does not start");
            return;
        }
    } else {
        GameObject* cam = eng->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
    }
    for (int i = 0; i < 60; ++i) {  // the level's fade-in and first uploads
        app.Frame(1.0f / 60.0f);
        app.Finish();
    }
    if (scene == Scene::InPlay) {
        // The page pilot taps the start page away, as --autoplay does; the walk begins with
        // the measured frames, which follow the spy for ten seconds of the level.
        auto* spy = eng->FindObjectOfType<VantorGame::Control::PlayerController>();
        auto* ui = VantorGame::Managers::UIManager::Instance();
        if (!spy || !ui) {
            state.SkipWithError("level 3 has no spy or no interface");
            return;
        }
        spy->gameObject()->AddComponent<VantorGame::Control::Autopilot>();
        ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
        for (int i = 0; i < 30; ++i) {  // the start page closing
            app.Frame(1.0f / 60.0f);
            app.Finish();
        }
    }
    VantorGame::Control::PlayerController* walker =
        scene == Scene::InPlay ? eng->FindObjectOfType<VantorGame::Control::PlayerController>() : nullptr;
    Vector3 from = walker ? walker->transform()->position() : Vector3(0);
    Samples& out = AllSamples()[std::string(NameOf(scene)) + std::to_string(samples) + "/iterations:600"];
    const long faults0 = MinorFaults();
    for (auto _ : state) {
        auto w0 = std::chrono::steady_clock::now();
        double c0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        app.Frame(1.0f / 60.0f);
        app.Finish();
        out.thread.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        out.cpu.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0);
        out.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
    }
    const long faults = MinorFaults() - faults0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["wall_ms"] = Median(out.wall) * 1e3;
    state.counters["cpu_ms"] = Median(out.cpu) * 1e3;
    state.counters["thread_ms"] = Median(out.thread) * 1e3;
    state.counters["faults"] = double(faults) / double(out.wall.empty() ? 1 : out.wall.size());
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    // How far the spy walked while the frames were measured: play, not a still picture.
    if (walker) state.counters["walked_m"] = glm::length(walker->transform()->position() - from);
    app.Stop();
}

void BM_BaselineEmptyScene(benchmark::State& state) { Draw(state, Scene::Empty, int(state.range(0))); }
BENCHMARK(BM_BaselineEmptyScene)->Arg(1)->Arg(4)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_LevelThree(benchmark::State& state) { Draw(state, Scene::TitlePage, int(state.range(0))); }
BENCHMARK(BM_LevelThree)->Arg(1)->Arg(4)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_LevelThreeInPlay(benchmark::State& state) { Draw(state, Scene::InPlay, int(state.range(0))); }
BENCHMARK(BM_LevelThreeInPlay)->Arg(1)->Arg(4)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void Report(const vantor::bench::RatioReporter&) {
    auto& all = AllSamples();
    std::printf("\nMedians over %d frames (samples per pixel after the slash):\n", kFrames);
    for (auto& [name, s] : all)
        std::printf("%-36s wall %7.3f ms  cpu %7.3f ms  drawing thread %7.3f ms\n", name.c_str(), Median(s.wall) * 1e3,
                    Median(s.cpu) * 1e3, Median(s.thread) * 1e3);
    for (const char* n : {"1", "4"}) {
        std::string empty = std::string("BM_BaselineEmptyScene/") + n + "/iterations:600";
        for (Scene scene : {Scene::TitlePage, Scene::InPlay}) {
            std::string level = std::string(NameOf(scene)) + n + "/iterations:600";
            if (!all.count(level) || !all.count(empty)) continue;
            std::printf("level 3 %s at %s: wall %.2f x, cpu %.2f x the empty scene at %s\n",
                        scene == Scene::InPlay ? "in play" : "title page", n,
                        Median(all[level].wall) / Median(all[empty].wall),
                        Median(all[level].cpu) / Median(all[empty].cpu), n);
        }
    }
    const char* off = "BM_LevelThree/1/iterations:600";
    const char* on = "BM_LevelThree/4/iterations:600";
    if (all.count(off) && all.count(on))
        std::printf("level 3, 4 samples against none: wall %.2f x, cpu %.2f x\n",
                    Median(all[on].wall) / Median(all[off].wall), Median(all[on].cpu) / Median(all[off].cpu));
}

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv,
                                        {{"BM_LevelThree/1/iterations:600", "BM_BaselineEmptyScene/1/iterations:600"},
                                         {"BM_LevelThree/4/iterations:600", "BM_BaselineEmptyScene/4/iterations:600"},
                                         {"BM_LevelThreeInPlay/1/iterations:600", "BM_BaselineEmptyScene/1/iterations:600"},
                                         {"BM_LevelThreeInPlay/4/iterations:600", "BM_BaselineEmptyScene/4/iterations:600"},
                                         {"BM_LevelThree/4/iterations:600", "BM_LevelThree/1/iterations:600"}},
                                        Report);
}
