#include "AppMain.h"

#include <SDL.h>

#include "App.h"
#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace vantor {

namespace {

bool LoadStartScene(engine::Engine& eng, const std::string& scene) {
    if (scene.empty() || scene == "Demo") {
        BuildDemoScene(eng);
        return true;
    }
    engine::Log::Error("unknown scene '" + scene + "'");
    return false;
}

}  // namespace

int RunApp(const Options& options) {
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        engine::Log::Error("cannot open log file " + options.logFile);
        return 1;
    }
    engine::Engine eng;
    eng.MakeCurrent();
    eng.random.SetSeed(options.seed);
    eng.AddSubsystem<engine::RenderSystem>();
    const float fixedDt = 1.0f / 60.0f;

    if (options.headless) {
        if (!options.screenshot.empty()) {
            engine::Log::Error("--screenshot needs a window (use SDL_VIDEODRIVER=offscreen instead of --headless)");
            return 1;
        }
        if (!LoadStartScene(eng, options.scene)) return 1;
        int frames = options.frames < 0 ? 1 : options.frames;
        for (int i = 0; i < frames; ++i) eng.Tick(fixedDt);
        return 0;
    }

    App app;
    AppConfig config;
    config.hidden = !options.screenshot.empty();
    // A fixed frame count renders as fast as it can, with the same frame time each frame.
    config.vsync = options.frames < 0;
    std::string error;
    if (!app.Start(eng, config, error)) {
        engine::Log::Error(error);
        return 1;
    }
    if (!LoadStartScene(eng, options.scene)) return 1;

    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = 1;
    Uint64 last = SDL_GetPerformanceCounter();
    for (int i = 0; frames < 0 || i < frames; ++i) {
        float dt = fixedDt;
        if (frames < 0) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
            last = now;
        }
        if (!app.Frame(dt)) break;
    }
    int code = 0;
    if (!options.screenshot.empty()) {
        engine::Picture shot = app.Capture();
        if (shot.empty() || !shot.SavePng(options.screenshot)) {
            engine::Log::Error("no screenshot written to " + options.screenshot);
            code = 1;
        } else {
            engine::Log::Info("screenshot " + options.screenshot);
        }
    }
    eng.SendApplicationQuit();
    return code;
}

}  // namespace vantor
