#include "app/AppMain.h"

#include <SDL.h>

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "app/DebugOverlay.h"
#include "app/LevelReport.h"
#include "app/MainLoop.h"
#include "app/Replays.h"
#include "app/SdlInput.h"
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
#include "engine/platform/OpenURL.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/LocalAdsProvider.h"
#include "engine/services/Services.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PilotActions.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/PagePilot.h"
#include "game/Managers/UIManager.h"
#include "game/Saving/SaveCodec.h"
#include "game/Saving/SavingSystem.h"
#include "game/Core/Const.h"

namespace vantor {
namespace {

// Frames each play of --level-report may take (100 s of play) unless --frames says.
constexpr int kReportFrameBudget = 6000;
// The instant --level-report's plays start at without --now: 2026-06-01 10:00 UTC.
constexpr double kReportStart = 1780308000.0;

// --validate: every problem on its own line, exit code 0 only when there are none.
int ValidateData(engine::AssetDatabase& assets) {
    // Lines the loaders log are counted in the report and printed with it, once.
    engine::Log::SetStderr(false);
    engine::ValidationReport report = engine::ValidateAssets(assets, VantorGame::DataChecks());
    for (auto& e : VantorGame::ValidateGameData(assets.Root())) report.errors.push_back(e);
    for (auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("%s: %d scenes, %d prefabs, %d assets, %zu errors\n", assets.Root().c_str(), report.scenes,
                report.prefabs, report.assets, report.errors.size());
    return report.Clean() ? 0 : 1;
}

/// The scene or level asked for on the command line; otherwise the home scene (build
/// index 0), which starts a new game or continues the saved one.
bool LoadStartScene(engine::Engine& eng, const Options& options) {
    auto* scenes = eng.GetSubsystem<engine::SceneManager>();
    scenes->ReadBuildList();
    if (!options.scene.empty()) return scenes->LoadScene(options.scene);
    if (options.level > 0) return VantorGame::Core::StartAtLevel(eng, options.level);
    return scenes->LoadScene(0);
}

// SIGINT and SIGTERM end the run like closing the window: the frame loop stops and the
// quit notification saves the game.
volatile std::sig_atomic_t quitSignal = 0;
void OnQuitSignal(int) { quitSignal = 1; }
void CatchQuitSignals() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

void SaveIfAsked(engine::Engine& eng, const Options& options) {
    if (!options.saveEveryFrame) return;
    if (auto* wrapper = eng.FindObjectOfType<VantorGame::Levels::SavingWrapper>())
        if (!wrapper->IsChangingScene()) wrapper->Save();
}

/// The shipped providers, with the ads ending as --ads asks.
void UseServices(const Options& options) {
    engine::Services::UseLocalProviders(options.seed);
    auto* ads = dynamic_cast<engine::LocalAdsProvider*>(&engine::Services::Ads());
    if (!ads) return;
    std::string text = options.ads.empty() ? (options.headless ? "watch" : "") : options.ads;
    // "player": a window's player ends them (a replay of a windowed run).
    if (text.empty() || text == "player") return;
    engine::LocalAdsProvider::Ending ending{};
    bool noFill = false;
    std::string error;
    if (!engine::LocalAdsProvider::ParseEnding(text, &ending, &noFill, &error)) {
        engine::Log::Error("--ads: " + error);
        return;
    }
    ads->SetEnding(ending);
    if (noFill) ads->SetFill(false);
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

// Why the level the run loads did not load; empty while it loads or once it has.
std::string LevelLoadFailure() {
    auto* levels = VantorGame::Levels::LevelsManager::Instance();
    return levels ? levels->LoadFailure() : std::string();
}

// --autoplay: every spy that turns up gets an autopilot, and every level's interface a
// page autopilot; each answered result is one summary line. With a number of levels the
// run ends once that many were answered and the level after the last one has loaded.
class Autoplay {
public:
    /// With `standIns` (a replay) the pilots' places are taken by the replay's stand-ins,
    /// at the same moments, and the replay decides when the run ends.
    Autoplay(bool on, int levels, bool standIns = false) : on(on), levels(levels), standIns(standIns) {}
    /// After each frame: a spy or an interface that has just loaded is handed to a pilot.
    void AfterFrame(engine::Engine& eng) {
        if (!on || finished) return;
        if (standIns) {
            engine::GameObject* spy = eng.FindWithTag(VantorGame::Core::Const::PlayerTag);
            if (spy && spy->GetComponent<VantorGame::Control::PlayerController>() &&
                !spy->GetComponent<VantorGame::Control::ReplayPilot>())
                spy->AddComponent<VantorGame::Control::ReplayPilot>();
            auto* ui = VantorGame::Managers::UIManager::Instance();
            if (ui && !ui->GetComponent<VantorGame::Managers::ReplayPagePilot>())
                ui->gameObject()->AddComponent<VantorGame::Managers::ReplayPagePilot>();
            return;
        }
        engine::GameObject* spy = eng.FindWithTag(VantorGame::Core::Const::PlayerTag);
        if (spy && spy->GetComponent<VantorGame::Control::PlayerController>() &&
            !spy->GetComponent<VantorGame::Control::Autopilot>())
            spy->AddComponent<VantorGame::Control::Autopilot>();
        auto* ui = VantorGame::Managers::UIManager::Instance();
        if (ui && !ui->GetComponent<VantorGame::Managers::PageAutopilot>()) {
            auto* pilot = ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
            engine::Ref<VantorGame::Managers::UIManager> by(ui);
            pilot->onAnswered.AddListener([this, by](const VantorGame::Managers::LevelReport& r) {
                reports.push_back(r);
                answeredBy = by;
                std::printf("%s\n", r.Line().c_str());
                std::fflush(stdout);
            });
        }
        // The level that answered is gone and the scene change that replaced it is over.
        if (levels > 0 && int(reports.size()) >= levels && !answeredBy.Get()) {
            auto* wrapper = eng.FindObjectOfType<VantorGame::Levels::SavingWrapper>();
            if (!wrapper || !wrapper->IsChangingScene()) finished = true;
        }
    }
    /// Whether the run should end now.
    bool Done() const { return finished; }
    /// 0 when at least one level was played, every one was won and the levels asked for
    /// were all played; 2 otherwise.
    int ExitCode() const {
        if (!on) return 0;
        if (reports.empty()) engine::Log::Notice("autoplay: not finished");
        if (levels > 0 && !finished)
            engine::Log::Notice("autoplay: " + std::to_string(reports.size()) + " of " + std::to_string(levels) +
                                " levels played");
        bool allWon = !reports.empty();
        for (const auto& r : reports) allWon = allWon && r.won;
        return allWon && (levels == 0 || finished) ? 0 : 2;
    }

private:
    bool on;
    int levels;
    bool standIns;
    bool finished = false;
    std::vector<VantorGame::Managers::LevelReport> reports;
    engine::Ref<VantorGame::Managers::UIManager> answeredBy;
};

}  // namespace

int DumpSave(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot read: %s\n", file.c_str(), ec.message().c_str());
        return 2;
    }
    using VantorGame::Saving::SaveLimits;
    if (size > SaveLimits::kMaxFileSize) {
        std::fprintf(stderr, "%s: the file is %llu bytes, over the 16 MiB limit at byte 0\n", file.c_str(),
                     (unsigned long long)size);
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto result = VantorGame::Saving::DecodeSave(bytes.str());
    if (!result.ok()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), result.error->ToString().c_str());
        return 2;
    }
    if (!result.value.Is(VantorGame::Saving::SaveKind::Map)) {
        std::fprintf(stderr, "%s: the root is a %s, not a map at byte %zu\n", file.c_str(),
                     VantorGame::Saving::KindName(result.value.kind()), SaveLimits::kHeaderSize);
        return 2;
    }
    std::printf("%s\n", VantorGame::Saving::SaveToJson(result.value).c_str());
    return 0;
}

namespace {

// Everything one run keeps while its frames go: on the heap, because in a browser the
// frames come after RunApp has returned.
struct Run {
    Run(const Options& o, std::unique_ptr<ReplaySession> r)
        : options(o),
          replay(std::move(r)),
          autoplay(o.autoplay || o.autoplayLevels > 0, o.autoplayLevels, replay && replay->isReplay()) {}
    Options options;
    // --record or --replay, or null.
    std::unique_ptr<ReplaySession> replay;
    bool replaying() const { return replay && replay->isReplay(); }
    // Declared before the engine: the autopilots' listeners point at it until they go.
    Autoplay autoplay;
    engine::Engine eng;
};

// A run in a window: one frame per call, then the screenshot and the quit notification.
class WindowedRun final : public FrameLoop {
public:
    explicit WindowedRun(std::unique_ptr<Run> r) : run(std::move(r)) {}
    ~WindowedRun() override { engine::SetBrowser({}); }

    bool Start() {
        const Options& options = run->options;
        engine::Engine& eng = run->eng;
        // Sound first, so the audio system is built around the device.
        auto mixer = std::make_unique<SdlMixerBackend>();
        mixer->Open();  // silent but working when there is no device
        SdlMixerBackend* mixerPtr = mixer.get();
        engine::AddStandardSubsystems(eng, {std::move(mixer), &engine::AssetDatabase::Global()});

        app.AdoptMixer(mixerPtr);
        AppConfig config;
        config.hidden = !options.screenshot.empty();
        // A fixed frame count renders as fast as it can, with the same frame time each frame.
        config.vsync = options.frames < 0 || (run->replaying() && options.screenshot.empty());
        std::string error;
        if (!app.Start(eng, config, error)) {
            engine::Log::Error(error);
            return false;
        }
        if (ReplaySession* replay = run->replay.get()) {
            replay->SetScreen();
            app.input()->onInput = [replay](const engine::InputEvent& e) { return replay->OnWindowInput(e); };
            app.beforeTick = [replay, &eng](float& dt) { return replay->ShouldTick() && replay->BeforeFrame(eng, dt); };
            AddReplayControls(app, *replay);
        }
        // Links open in the system browser through SDL (only http and https reach it).
        engine::SetBrowser([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            engine::Log::Error("cannot open " + url + ": " + SDL_GetError());
            return false;
        });
        if (!LoadStartScene(eng, options)) return false;
        CatchQuitSignals();
        frames = options.frames;
        if (frames < 0 && !options.screenshot.empty()) frames = 1;
        // A replay in a window runs at the game's pace until its last frame (or the window closes).
        if (run->replaying() && options.screenshot.empty()) frames = -1;
        last = SDL_GetPerformanceCounter();
        return true;
    }

    bool Frame() override {
        if (frames >= 0 && frame >= frames) return false;
        ++frame;
        engine::Engine& eng = run->eng;
        float dt = 1.0f / 60.0f;
        if (frames < 0) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
            last = now;
        }
        if (run->replaying() && run->replay->frame() >= run->replay->frameCount()) return false;
        if (quitSignal || !app.Frame(dt)) return false;
        if (!app.ticked()) return true;  // a paused replay
        run->autoplay.AfterFrame(eng);
        if (run->replay && !run->replay->AfterFrame(eng, app.tickedDt())) return false;
        SaveIfAsked(eng, run->options);
        // A run of a fixed number of frames is a check: a level that did not load fails it.
        if (frames >= 0) {
            if (std::string why = LevelLoadFailure(); !why.empty()) {
                engine::Log::Error("the level did not load: " + why);
                loadFailed = true;
                return false;
            }
        }
        return !run->autoplay.Done();
    }

    int Finish() override {
        const Options& options = run->options;
        engine::Engine& eng = run->eng;
        if (loadFailed) {
            eng.SendApplicationQuit();
            return run->replay ? run->replay->Finish(1) : 1;
        }
        int code = frames >= 0 && !run->replaying() ? run->autoplay.ExitCode() : 0;
        if (!options.screenshot.empty()) {
            engine::Picture shot = app.Capture();
            if (shot.empty() || !shot.SavePng(options.screenshot)) {
                engine::Log::Error("no screenshot written to " + options.screenshot);
                code = 1;
            } else {
                engine::Log::Notice("screenshot " + options.screenshot);
            }
        }
        eng.SendApplicationQuit();
        return run->replay ? run->replay->Finish(code) : code;
    }

private:
    std::unique_ptr<Run> run;
    App app;
    int frames = -1;
    int frame = 0;
    Uint64 last = 0;
    bool loadFailed = false;
};

}  // namespace

int RunApp(const Options& given) {
    if (!given.dumpSave.empty()) return DumpSave(given.dumpSave);
    // A replay's recorded options take the place of the command line's.
    Options options = given;
    engine::Log::SetConsoleVerbose(options.verbose);
    // Last to go: the counts of repeated console lines come after everything else.
    struct FlushLogAtEnd {
        ~FlushLogAtEnd() { engine::Log::Flush(); }
    } flushLogAtEnd;
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        engine::Log::Error("cannot open log file " + options.logFile);
        return 1;
    }
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    engine::UseAssetsRoot(assets, engine::FindAssetsRoot(options.assetsDir));
    if (options.validate) return ValidateData(assets);
    std::unique_ptr<ReplaySession> replay;
    if (!options.record.empty() || !options.replay.empty()) {
        std::string error;
        replay = options.replay.empty() ? ReplaySession::ForRecording(options, error)
                                        : ReplaySession::ForReplay(options, error);
        if (!replay) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    std::vector<engine::LoadError> layerErrors;
    engine::LoadLayerTable(assets.Root(), layerErrors);
    for (auto& e : layerErrors) engine::Log::Error(e.ToString());

    if (!ApplyPlatformOptions(options)) return 1;
    if (replay) {
        std::string error;
        if (!replay->Begin(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if (options.levelReport) {
        // Every play is headless: revive videos are watched, as in any headless run.
        Options headless = options;
        headless.headless = true;
        UseServices(headless);
        // The day's pages (sign-in, online reward) follow the clock: without --now every play
        // starts at the same instant, so two runs of the report play alike.
        if (options.now.empty()) engine::Clock::Set(std::make_unique<engine::StartedClock>(kReportStart, 0));
        return RunLevelReport(assets, options.reportLevels, options.frames > 0 ? options.frames : kReportFrameBudget,
                              options.seed);
    }

    auto run = std::make_unique<Run>(options, std::move(replay));
    ReplaySession* session = run->replay.get();
    engine::Engine& eng = run->eng;
    eng.MakeCurrent();
    eng.random.SetSeed(options.seed);
    engine::Prefs::SaveOnPauseAndQuit(eng);
    UseServices(options);
    const float fixedDt = 1.0f / 60.0f;

    if (options.headless) {
        if (!options.screenshot.empty()) {
            engine::Log::Error("--screenshot needs a window (use SDL_VIDEODRIVER=offscreen instead of --headless)");
            return 1;
        }
        engine::AddStandardSubsystems(eng, {nullptr, &assets});
        if (session) session->SetScreen();
        if (!LoadStartScene(eng, options)) return 1;
        CatchQuitSignals();
        int frames = options.frames < 0 ? 1 : options.frames;
        for (int i = 0; i < frames && !run->autoplay.Done() && !quitSignal; ++i) {
            float dt = fixedDt;
            if (session && !session->BeforeFrame(eng, dt)) break;
            eng.Tick(dt);
            run->autoplay.AfterFrame(eng);
            if (session && !session->AfterFrame(eng, dt)) break;
            SaveIfAsked(eng, options);
            if (std::string why = LevelLoadFailure(); !why.empty()) {
                engine::Log::Error("the level did not load: " + why);
                eng.SendApplicationQuit();
                return 1;
            }
        }
        eng.SendApplicationQuit();
        if (run->replaying()) return session->Finish(0);
        return session ? session->Finish(run->autoplay.ExitCode()) : run->autoplay.ExitCode();
    }

    auto windowed = std::make_unique<WindowedRun>(std::move(run));
    if (!windowed->Start()) return 1;
    return RunMainLoop(std::move(windowed));
}

}  // namespace vantor
