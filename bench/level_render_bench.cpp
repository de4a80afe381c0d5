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
// The two UI cases draw only the interface of those two frames once more over the last
// frame (laid out, batched and rasterised, then waited for), which is what the UI costs.
// swing_MB is how far resident memory moves between the measured frames.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"
#include "support/ShippedAssets.h"

#include <sys/resource.h>
#include <unistd.h>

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
#include "app/UiRenderer.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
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

/// Resident memory now, in MB (Linux; 0 elsewhere).
double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return got == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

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

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}
double Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

enum class Scene { Empty, TitlePage, InPlay, TitlePageUi, InPlayUi };

const char* NameOf(Scene scene) {
    switch (scene) {
        case Scene::Empty: return "BM_BaselineEmptyScene/";
        case Scene::TitlePage: return "BM_LevelThree/";
        case Scene::InPlay: return "BM_LevelThreeInPlay/";
        case Scene::TitlePageUi: return "BM_LevelThreeUi/";
        case Scene::InPlayUi: return "BM_LevelThreeInPlayUi/";
    }
    return "";
}

void Draw(benchmark::State& state, Scene scene, int samples) {
    const bool uiOnly = scene == Scene::TitlePageUi || scene == Scene::InPlayUi;
    const Scene shown = scene == Scene::TitlePageUi ? Scene::TitlePage : scene == Scene::InPlayUi ? Scene::InPlay : scene;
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
    if (shown != Scene::Empty) {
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
    if (shown == Scene::InPlay) {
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
    double lowMb = 1e9, highMb = 0;  // resident memory between the measured frames
    for (auto _ : state) {
        auto w0 = std::chrono::steady_clock::now();
        double c0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (uiOnly) app.uiRenderer()->Draw(*eng, Screen::width(), Screen::height());
        else app.Frame(1.0f / 60.0f);
        app.Finish();
        out.thread.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        out.cpu.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0);
        out.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
        const double mb = ResidentMb();
        lowMb = std::min(lowMb, mb);
        highMb = std::max(highMb, mb);
    }
    const long faults = MinorFaults() - faults0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["wall_ms"] = Median(out.wall) * 1e3;
    state.counters["cpu_ms"] = Median(out.cpu) * 1e3;
    state.counters["thread_ms"] = Median(out.thread) * 1e3;
    state.counters["faults"] = double(faults) / double(out.wall.empty() ? 1 : out.wall.size());
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    // How far resident memory swings from frame to frame once the level runs (the
    // rasteriser's scene memory grows with the draws whose textures or uniforms change).
    state.counters["swing_MB"] = highMb - lowMb;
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

void BM_LevelThreeUi(benchmark::State& state) { Draw(state, Scene::TitlePageUi, int(state.range(0))); }
BENCHMARK(BM_LevelThreeUi)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_LevelThreeInPlayUi(benchmark::State& state) { Draw(state, Scene::InPlayUi, int(state.range(0))); }
BENCHMARK(BM_LevelThreeInPlayUi)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void Report(const vantor::bench::RatioReporter&) {
    auto& all = AllSamples();
    // The fastest tenth shows the cost with less of what other processes add on a busy machine.
    std::printf("\nMedians (and fastest tenths) over %d frames (samples per pixel after the slash):\n", kFrames);
    for (auto& [name, s] : all)
        std::printf("%-38s wall %7.3f ms (p10 %.3f)  cpu %7.3f ms (p10 %.3f)  drawing thread %7.3f ms\n",
                    name.c_str(), Median(s.wall) * 1e3, Quantile(s.wall, 0.1) * 1e3, Median(s.cpu) * 1e3,
                    Quantile(s.cpu, 0.1) * 1e3, Median(s.thread) * 1e3);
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
    for (Scene scene : {Scene::TitlePageUi, Scene::InPlayUi}) {
        std::string ui = std::string(NameOf(scene)) + "1/iterations:600";
        std::string whole = std::string(NameOf(scene == Scene::TitlePageUi ? Scene::TitlePage : Scene::InPlay)) +
                            "1/iterations:600";
        if (!all.count(ui) || !all.count(whole)) continue;
        std::printf("the UI of level 3 %s at 1: wall %.2f x, cpu %.2f x its whole frame\n",
                    scene == Scene::InPlayUi ? "in play" : "title page", Median(all[ui].wall) / Median(all[whole].wall),
                    Median(all[ui].cpu) / Median(all[whole].cpu));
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
                                         {"BM_LevelThree/4/iterations:600", "BM_LevelThree/1/iterations:600"},
                                         {"BM_LevelThreeUi/1/iterations:600", "BM_LevelThree/1/iterations:600"},
                                         {"BM_LevelThreeInPlayUi/1/iterations:600", "BM_LevelThreeInPlay/1/iterations:600"}},
                                        Report);
}
