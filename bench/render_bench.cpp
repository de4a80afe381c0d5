// Frame time of the GL renderer on SDL's offscreen driver at 540x960: the demo scene
// and 500 boxes, each with its ratio to an empty scene (camera only) timed in the
// same run. A frame is a full engine tick, drawing, presenting and waiting for the
// GPU to finish.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <chrono>
#include <cstdlib>
#include <functional>

#include "app/App.h"
#include "app/DemoScene.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;

// One running app with its scene. The app is declared after the engine and so is destroyed before
// it.
struct Run {
    Engine engine;
    vantor::App app;
    bool ok = false;

    explicit Run(const std::function<void(Engine&)>& build) {
        // Set before app.Start so that SDL finds them when it starts; the final 1 replaces values
        // already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine.MakeCurrent();
        vantor::AppConfig config;
        config.hidden = true;
        // With vsync on, frames could wait for the display and hide their real cost.
        config.vsync = false;
        std::string error;
        ok = app.Start(engine, config, error);
        if (!ok) Log::Error(error);
        build(engine);
        for (int i = 0; i < 5; ++i) Frame();  // first uploads out of the way
    }
    void Frame() {
        app.Frame(1.0f / 60.0f);
        // Without waiting for the GPU, the time would cover little more than submitting the work.
        app.Finish();
    }
    /// Mean seconds per frame over n frames.
    double Time(int n) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    }
};

// Boxes starts from this same camera and light, so its ratio reflects what the boxes add.
void EmptyScene(Engine& e) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 13, -8.5f});
    cam->transform()->LookAt({0, 0, 2.5f});
    cam->AddComponent<Camera>();
    e.CreateGameObject("Light")->AddComponent<Light>();
}

void Boxes(Engine& e) {
    EmptyScene(e);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = e.CreateGameObject("Box");
        // A grid of 20 columns and 25 rows: box 499 lands at x = 9, z = 14.2.
        go->transform()->SetPosition({float(i % 20) - 10, 0.5f, float(i / 20) * 0.8f - 5});
        go->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
        auto* r = go->AddComponent<MeshRenderer>();
        // Green rises by 0.001 per box and repeats after 200, giving 200 different colours.
        r->material.color = Color(0.8f, 0.5f + 0.001f * float(i % 200), 0.3f);
    }
}

void Measure(benchmark::State& state, const std::function<void(Engine&)>& build) {
    double baseline = 0;
    {
        // The inner block destroys the empty run before the measured one starts, so two apps never
        // exist at once.
        Run empty(EmptyScene);
        if (!empty.ok) {
            state.SkipWithError("no GL context");
            return;
        }
        baseline = empty.Time(30);
    }
    Run run(build);
    for (auto _ : state) run.Frame();
    // The ratio comes from 30 further frames, timed the same way as the baseline, not from the
    // benchmark loop above. With 6 ms against 2 ms it is 3.
    double t = run.Time(30);
    state.counters["frame_ms"] = t * 1000;
    state.counters["empty_ms"] = baseline * 1000;
    state.counters["ratio_vs_empty"] = t / baseline;
}

void BM_EmptyScene(benchmark::State& state) { Measure(state, EmptyScene); }
void BM_DemoScene(benchmark::State& state) { Measure(state, [](Engine& e) { vantor::LoadDemoScene(e); }); }
void BM_500Boxes(benchmark::State& state) { Measure(state, Boxes); }

BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_500Boxes)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

int main(int argc, char** argv) {
    // The fixed iteration counts are part of the benchmark names, so changing one at its
    // registration means changing it here too.
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_DemoScene/iterations:120", "BM_EmptyScene/iterations:60"},
        {"BM_500Boxes/iterations:120", "BM_EmptyScene/iterations:60"},
    });
}
