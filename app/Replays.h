#pragma once
// --record and --replay: a run kept frame by frame in a replay file and played back from
// it. Recording keeps the header (build, seed, clock, zone, language, screen, the options
// that change play, the data folder's files), each frame's step, the input that reached
// the game, the autopilots' actions and a checksum of the play state. Playing back starts
// from the same header in a scratch data folder (the player's saves are never touched),
// feeds the same input and steps, and stops at the first frame whose checksum differs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ReplayFile.h"

namespace engine {
class Engine;
}

namespace vantor {

struct Options;
class App;

/// The build id written into replays; a replay with another one is refused.
std::string BuildId();

/// Exit code of a replay whose play differed from the recording.
constexpr int kReplayDiverged = 3;

/// How the levels of a run went, watched frame by frame (the same for a run and its replay).
class RunSummary {
public:
    void AfterFrame(int64_t frame);
    /// "level 2 won at frame 812; 1034 frames; purse 150"
    std::string Line(int64_t frames) const;

private:
    struct Outcome {
        int32_t level;
        int32_t result;
        int64_t frame;
    };
    std::vector<Outcome> outcomes;
    const void* watchedFlow = nullptr;
    int32_t lastOver = 0;
    float purse = 0;
    bool hasPurse = false;
};

class ReplaySession {
public:
    ~ReplaySession();

    /// --record FILE: false with `error` when the file cannot be written to.
    static std::unique_ptr<ReplaySession> ForRecording(const Options& options, std::string& error);
    /// --replay FILE: reads and checks the file and puts the recorded options into
    /// `options` (seed, level, ads, autoplay, a scratch data folder); null with `error`
    /// (one short line) when the file is refused.
    static std::unique_ptr<ReplaySession> ForReplay(Options& options, std::string& error);

    bool recording() const { return !replaying; }
    bool isReplay() const { return replaying; }

    /// Once the data folder is set: installs the recorded clock, zone and language, and
    /// writes (replay) or reads (recording) the data folder's files.
    bool Begin(std::string& error);
    /// After the window (if any) is up: the recorded screen size, or the one to record.
    void SetScreen();
    /// Before each frame. Recording: `dt` is the measured step, rounded the way the file
    /// keeps it. Replay: hands the frame's input and autopilot actions to the game and sets
    /// `dt`; false once every recorded frame was played.
    bool BeforeFrame(engine::Engine& engine, float& dt);
    /// After each frame: keeps it (recording) or checks it (replay); false when the replay
    /// diverged (the reason is printed).
    bool AfterFrame(engine::Engine& engine, float dt);
    /// The end of the run: writes the file or prints how the replay went; the exit code.
    int Finish(int runCode);

    /// Window input: kept (recording), or kept from the game (replay; P pauses, N steps).
    bool OnWindowInput(const engine::InputEvent& event);
    /// Whether the window should run a frame now (a paused replay waits for a step).
    bool ShouldTick();

    // The window's replay controls and the overlay's text.
    bool paused = false;
    void StepOnce() { stepRequested = true; }
    int64_t frame() const { return frameIndex; }
    int64_t frameCount() const { return int64_t(replay.frames.size()); }
    /// "replay 120 / 3000 (paused)" or "recording 120".
    std::string StatusText() const;

private:
    ReplaySession() = default;
    bool Save(std::string* error);

    bool replaying = false;
    std::filesystem::path file;
    engine::Replay replay;
    std::filesystem::path scratchFolder;
    int64_t frameIndex = 0;
    double stepCarry = 0;
    bool headless = false;
    bool stepRequested = false;
    bool diverged = false;
    int pilotListener = -1;
    // Recording: what reached the game since the last frame.
    engine::ReplayFrame pending;
    RunSummary summary;
};

/// The F1 overlay's replay line (replay or recording, and the frame) and, for a replay,
/// its pause and step buttons.
void AddReplayControls(App& app, ReplaySession& session);

}  // namespace vantor
