#include "app/AppMain.h"

#include <SDL.h>

#include <cstdio>

#include "app/App.h"
#include "app/SdlMixerBackend.h"
#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/Services.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/Levels/LevelsManager.h"

namespace vantor {
namespace {

// --validate: every problem on its own line, exit code 0 only when there are none.
int ValidateData(engine::AssetDatabase& assets) {
    engine::ValidationReport report = engine::ValidateAssets(assets);
    for (auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("%s: %d scenes, %d prefabs, %d assets, %zu errors\n", assets.Root().c_str(), report.scenes,
                report.prefabs, report.assets, report.errors.size());
    return report.Clean() ? 0 : 1;
}

/// The scene or level asked for on the command line; otherwise play starts at level 1
/// (the home scene with its new-game / continue choice comes with the scene flow).
bool LoadStartScene(engine::Engine& eng, const Options& options) {
    auto* scenes = eng.GetSubsystem<engine::SceneManager>();
    scenes->ReadBuildList();
    if (!options.scene.empty()) return scenes->LoadScene(options.scene);
    return VantorGame::Core::StartAtLevel(eng, options.level > 0 ? options.level : 1);
}

/// Data folder, clock and language from the command line.
bool ApplyPlatformOptions(const Options& options) {
    if (!options.dataDir.empty()) engine::DataDir::SetExplicit(options.dataDir);
    if (!options.now.empty()) {
        std::string error;
        auto start = engine::Clock::Parse(options.now, &error);
        if (!start) {
            engine::Log::Error("--now " + options.now + ": " + error);
            return false;
        }
        engine::Clock::Set(std::make_unique<engine::StartedClock>(*start));
    }
    if (!options.lang.empty()) engine::Language::SetOverride(options.lang);
    engine::DataDir::RemoveStaleTemporaries();
    return true;
}

// Why the level the run started did not load; empty while it loads or once it has.
std::string LevelLoadFailure() {
    auto* levels = VantorGame::Levels::LevelsManager::Instance();
    return levels ? levels->LoadFailure() : std::string();
}

// --autoplay: every spy that turns up gets an autopilot; the first outcome ends a run
// of a fixed number of frames.
class Autoplay {
public:
    using Result = VantorGame::Control::Autopilot::Result;
    explicit Autoplay(bool on) : on(on) {}
    /// After each frame: a spy that has just loaded is handed to an autopilot.
    void AfterFrame(engine::Engine& eng) {
        if (!on || result != Result::None) return;
        engine::GameObject* spy = eng.FindWithTag("Player");
        if (!spy || !spy->GetComponent<VantorGame::Control::PlayerController>() ||
            spy->GetComponent<VantorGame::Control::Autopilot>())
            return;
        auto* pilot = spy->AddComponent<VantorGame::Control::Autopilot>();
        pilot->onFinished.AddListener([this](int32_t r) { result = static_cast<Result>(r); });
    }
    /// Whether a run of a fixed number of frames should end now.
    bool Done() const { return on && result != Result::None; }
    /// The exit code of a run of a fixed number of frames: 0 won, 2 anything else.
    int ExitCode() const {
        if (!on) return 0;
        if (result == Result::None) engine::Log::Info("autoplay: not finished");
        return result == Result::Won ? 0 : 2;
    }

private:
    bool on;
    Result result = Result::None;
};

}  // namespace

int RunApp(const Options& options) {
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        engine::Log::Error("cannot open log file " + options.logFile);
        return 1;
    }
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    engine::UseAssetsRoot(assets, engine::FindAssetsRoot(options.assetsDir));
    if (options.validate) return ValidateData(assets);
    std::vector<engine::LoadError> layerErrors;
    engine::LoadLayerTable(assets.Root(), layerErrors);
    for (auto& e : layerErrors) engine::Log::Error(e.ToString());

    if (!ApplyPlatformOptions(options)) return 1;

    // Declared before the engine: the autopilots' listeners point at it until they go.
    Autoplay autoplay(options.autoplay);
    engine::Engine eng;
    eng.MakeCurrent();
    eng.random.SetSeed(options.seed);
    engine::Prefs::SaveOnPauseAndQuit(eng);
    engine::Services::UseLocalProviders();
    const float fixedDt = 1.0f / 60.0f;

    if (options.headless) {
        if (!options.screenshot.empty()) {
            engine::Log::Error("--screenshot needs a window (use SDL_VIDEODRIVER=offscreen instead of --headless)");
            return 1;
        }
        engine::AddStandardSubsystems(eng, {nullptr, &assets});
        if (!LoadStartScene(eng, options)) return 1;
        int frames = options.frames < 0 ? 1 : options.frames;
        for (int i = 0; i < frames && !autoplay.Done(); ++i) {
            eng.Tick(fixedDt);
            autoplay.AfterFrame(eng);
            if (std::string why = LevelLoadFailure(); !why.empty()) {
                engine::Log::Error("the level did not load: " + why);
                eng.SendApplicationQuit();
                return 1;
            }
        }
        eng.SendApplicationQuit();
        return autoplay.ExitCode();
    }

    // Sound first, so the audio system is built around the device.
    auto mixer = std::make_unique<SdlMixerBackend>();
    mixer->Open();  // silent but working when there is no device
    SdlMixerBackend* mixerPtr = mixer.get();
    engine::AddStandardSubsystems(eng, {std::move(mixer), &assets});

    App app;
    app.AdoptMixer(mixerPtr);
    AppConfig config;
    config.hidden = !options.screenshot.empty();
    // A fixed frame count renders as fast as it can, with the same frame time each frame.
    config.vsync = options.frames < 0;
    std::string error;
    if (!app.Start(eng, config, error)) {
        engine::Log::Error(error);
        return 1;
    }
    if (!LoadStartScene(eng, options)) return 1;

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
        autoplay.AfterFrame(eng);
        // A run of a fixed number of frames is a check: a level that did not load fails it.
        if (frames >= 0) {
            if (std::string why = LevelLoadFailure(); !why.empty()) {
                engine::Log::Error("the level did not load: " + why);
                eng.SendApplicationQuit();
                return 1;
            }
        }
        if (frames >= 0 && autoplay.Done()) break;
    }
    int code = frames >= 0 ? autoplay.ExitCode() : 0;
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
