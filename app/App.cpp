#include "app/App.h"

#include <SDL.h>
#include "app/GlApi.h"

#include "app/AntiAliasing.h"
#include "app/DebugOverlay.h"
#include "app/DeviceSettings.h"
#include "app/FrameFence.h"
#include "app/GameDebugPanels.h"
#include "app/GlRenderer.h"
#include "app/SdlInput.h"
#include "app/SdlMixerBackend.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace vantor {

App::App() = default;
App::~App() { Stop(); }

bool App::Start(engine::Engine& engine, const AppConfig& config, std::string& error) {
    eng = &engine;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdlStarted = true;
    window = std::make_unique<Window>();
    WindowOptions wo;
    wo.width = config.width;
    wo.height = config.height;
    wo.hidden = config.hidden;
    wo.vsync = config.vsync;
    wo.preferGles = config.preferGles;
    // A run fixed to multisampling draws through the renderer's own target: the window's
    // depth would never be used.
    wo.depth = config.multisampling <= 1;
    realTime = config.vsync;
    pacer = std::make_unique<FramePacer>();
    screenSleep = std::make_unique<ScreenSleep>();
    if (!window->Open(wo, error)) return false;

    auto glr = std::make_unique<GlRenderer>();
    if (!glr->Init(window->isGles(), error)) return false;
    gl = glr.get();
    gl->SetMultisampling(config.multisampling > 0
                             ? config.multisampling
                             : AntiAliasing::SavedSamples(AntiAliasing::DefaultSamples(gl->RendererName())));
    ui = std::make_unique<UiRenderer>(*gl);
    if (!ui->Init(window->isGles(), error)) return false;
    gl->AddOverlay([this](engine::Engine& e, int w, int h, bool again) {
        if (again) ui->Redraw();
        else ui->Draw(e, w, h);
    });
    if (!engine.GetSubsystem<engine::EventSystem>()) engine.AddSubsystem<engine::EventSystem>();
    int w = window->drawableWidth(), h = window->drawableHeight();
    engine::Screen::SetSize(w, h);
    gl->SetScreenSize(w, h);
    gl->SetWindowSize(w, h);

    renderSystem = engine.GetSubsystem<engine::RenderSystem>();
    if (!renderSystem) renderSystem = engine.AddSubsystem<engine::RenderSystem>();
    renderSystem->SetBackend(std::move(glr));

    inputPtr = std::make_unique<SdlInput>(engine, *window);
    // The game's screen size arrives with the input (a replay keeps the recorded one).
    inputPtr->onResize = [this](int nw, int nh) { gl->SetScreenSize(nw, nh); };
    debugOverlay = std::make_unique<DebugOverlay>();
    if (debugOverlay->Init(window->handle(), window->glContext(), window->isGles())) {
        inputPtr->onRawEvent = [this](const SDL_Event& ev) { return debugOverlay->HandleEvent(ev); };
        inputPtr->onToggleOverlay = [this] { debugOverlay->Toggle(); };
        AddGamePanels(*debugOverlay);
        AddGameSettings(settings);
        AntiAliasing::AddSettingsItem(settings, *gl);
        debugOverlay->AddPanel("Settings", [this] { settings.Draw(); });
    } else {
        engine::Log::Warning("debug overlay unavailable");
        debugOverlay.reset();
    }
    if (!engine.GetSubsystem<engine::AudioSystem>()) {
        auto backend = std::make_unique<SdlMixerBackend>();
        backend->Open();  // silent but working when there is no device
        mixer = backend.get();
        std::string root = config.audioRoot;
        if (root.empty()) {
            const std::string& assets = engine::AssetDatabase::Global().Root();
            root = (assets.empty() ? std::string("assets") : assets) + "/Resources";
        }
        engine.AddSubsystem<engine::AudioSystem>(std::move(backend), root);
    }
    // What the driver touched of its compiler while it started is not needed until the
    // first frames compile.
    ShaderCompilerPages::Release();
    frameFence = std::make_unique<FrameFence>();
    lastFrameCounter = SDL_GetPerformanceCounter();
    return true;
}

bool App::Frame(float dt) {
    if (!eng || !window) return false;
    inputPtr->Poll();
    if (inputPtr->quitRequested()) return false;
    lastTicked = !beforeTick || beforeTick(dt);
    lastDt = dt;
    gl->SetWindowSize(window->drawableWidth(), window->drawableHeight());
    if (lastTicked) eng->Tick(dt);
    gl->Present(window->drawableWidth(), window->drawableHeight());
    // Real time between frames, shown by the overlay only.
    uint64_t now = SDL_GetPerformanceCounter();
    float frameSeconds = float(double(now - lastFrameCounter) / double(SDL_GetPerformanceFrequency()));
    lastFrameCounter = now;
    if (debugOverlay) debugOverlay->Draw(*eng, frameSeconds, gl->drawCalls());
    window->SwapBuffers();
    frameFence->FrameSubmitted();
    compilerPages.AfterFrame(gl->builtPrograms());
    ApplyDeviceSettings();
    return true;
}

void App::ApplyDeviceSettings() {
    screenSleep->Apply(eng->settings);
#ifndef __EMSCRIPTEN__  // in a browser the page's frame callback paces the frames, and a page never waits
    // With vsync the display paces the frames; without it the game's rate is kept here.
    if (!realTime || SDL_GL_GetSwapInterval() != 0) return;
    double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    double wait = pacer->WaitAfterFrame(now, eng->settings.targetFrameRate);
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
#endif
}

engine::Picture App::Capture() { return renderSystem ? renderSystem->CaptureScreen() : engine::Picture{}; }

void App::Finish() {
    if (gl) glFinish();
}

bool App::isGles() const { return window && window->isGles(); }

bool App::quitRequested() const { return inputPtr && inputPtr->quitRequested(); }

void App::Stop() {
    // The renderer's GL objects go while the context still exists.
    if (renderSystem) renderSystem->SetBackend(nullptr);
    renderSystem = nullptr;
    gl = nullptr;
    frameFence.reset();
    ui.reset();
    debugOverlay.reset();
    // The engine keeps its AudioSystem; its mixer goes quiet before SDL shuts down.
    if (mixer) mixer->Close();
    mixer = nullptr;
    inputPtr.reset();
    window.reset();
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
    eng = nullptr;
}

}  // namespace vantor
