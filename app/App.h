#pragma once
// One run of the game with a window: SDL, the GL renderer, input, audio and the
// debug overlay around an engine. Tests drive it frame by frame offscreen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/SettingsMenu.h"
#include "app/ShaderCompilerPages.h"
#include "engine/render/Picture.h"

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace vantor {

class Window;
class GlRenderer;
class SdlInput;
class DebugOverlay;
class UiRenderer;
class SdlMixerBackend;
class FramePacer;
class ScreenSleep;
class FrameFence;

struct AppConfig {
    int width = 540;
    int height = 960;
    /// Keeps the window hidden (screenshots); rendering still happens.
    bool hidden = false;
    /// A real-time run: vsync, else a cap at the game's frame rate. Off for runs of a fixed
    /// frame count, which go as fast as they can.
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 before desktop GL.
    bool preferGles = false;
    /// Samples per pixel of the screen; 0 takes the player's saved setting, else the GPU's default.
    int multisampling = 0;
    /// Folder below which audio clip paths are looked up (empty: the assets' Resources).
    std::string audioRoot;
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Opens the window and renderer and joins them to `engine`; false with `error`.
    bool Start(engine::Engine& engine, const AppConfig& config, std::string& error);
    /// Handles window events, runs one engine frame of `dt` and shows it.
    /// Returns false once the window asked to close.
    bool Frame(float dt);
    /// Called after the window's events and before the engine frame, with the frame's step
    /// to adjust; false skips the engine frame (a paused replay still shows its picture).
    std::function<bool(float& dt)> beforeTick;
    /// Whether the last Frame ran the engine, and with which step.
    bool ticked() const { return lastTicked; }
    float tickedDt() const { return lastDt; }
    /// The last finished frame as a picture.
    engine::Picture Capture();
    void Stop();

    GlRenderer* renderer() const { return gl; }
    UiRenderer* uiRenderer() const { return ui.get(); }
    SdlInput* input() const { return inputPtr.get(); }
    DebugOverlay* overlay() const { return debugOverlay.get(); }
    /// The player's settings (the F1 overlay's "Settings" section): add items here.
    SettingsMenu& settingsMenu() { return settings; }
    /// A mixer the caller gave the engine's audio system; Stop() closes it before SDL goes.
    void AdoptMixer(SdlMixerBackend* backend) { mixer = backend; }
    /// Waits until the GPU has finished every frame issued (benchmarks).
    void Finish();
    bool quitRequested() const;
    /// Whether the context is OpenGL ES.
    bool isGles() const;

private:
    void ApplyDeviceSettings();

    engine::Engine* eng = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlInput> inputPtr;
    std::unique_ptr<DebugOverlay> debugOverlay;
    SettingsMenu settings;
    std::unique_ptr<UiRenderer> ui;
    SdlMixerBackend* mixer = nullptr;  // owned by the engine's AudioSystem
    uint64_t lastFrameCounter = 0;
    engine::RenderSystem* renderSystem = nullptr;
    GlRenderer* gl = nullptr;
    bool sdlStarted = false;
    // Real-time runs keep to the game's frame rate when vsync is refused or off.
    bool realTime = true;
    std::unique_ptr<FramePacer> pacer;
    std::unique_ptr<ScreenSleep> screenSleep;
    std::unique_ptr<FrameFence> frameFence;
    ShaderCompilerPages compilerPages;
    bool lastTicked = false;
    float lastDt = 0;
};

}  // namespace vantor
