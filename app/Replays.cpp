/*
 * Records a run into a replay file, or plays such a file back and checks the play state's checksum
 * after every frame. A session is built by ForRecording or ForReplay, Begin fixes the clock,
 * language and start files, and BeforeFrame and AfterFrame then bracket each frame until Finish
 * turns the result into an exit code. While recording, window input and autopilot actions gather
 * in `pending`, which AfterFrame closes into a frame. While replaying, the stored frame goes to
 * the engine and to the shared list PilotActions::Due, which has to be empty again when the frame
 * ends.
 */
#include "app/Replays.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <imgui.h>

#include "app/App.h"
#include "app/AppMain.h"
#include "app/DebugOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Input.h"
#include "engine/platform/SystemLanguage.h"
#include "game/Control/PilotActions.h"
#include "game/Control/PlayChecksum.h"
#include "game/Managers/PagePilot.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/LevelsManager.h"
#include "game/Shared/IPlayState.h"

#ifndef VANTOR_BUILD_ID
#define VANTOR_BUILD_ID "dev"
#endif

namespace vantor {
namespace {

using VantorGame::Control::PilotAction;
using VantorGame::Control::PilotActions;

// Data folder files a run reads as it starts: the preferences and the save slots (with
// their backups). What the game only writes (analytics, shared pictures) is left out.
bool KeptAtStart(const std::string& name) {
    // Tested first, so a temporary whose name also matches a pattern below is still left out.
    if (engine::DataDir::IsAtomicTemporary(name)) return false;
    return name == "prefs.json" || name.ends_with(".sav") || name.ends_with(".bak");
}
// 8 * 1,048,576 = 8,388,608 bytes, for all kept files together rather than for each one.
constexpr size_t kMaxStartFiles = 8u << 20;

std::string Hex(uint32_t v) {
    char buf[16];
    // Pads to at least six digits, so 0x2a prints as 00002a and two checksums line up when
    // compared by eye.
    std::snprintf(buf, sizeof buf, "%06x", v);
    return buf;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

engine::ReplayAction ToRecord(const PilotAction& a) {
    return engine::ReplayAction{uint8_t(a.kind), a.index, a.position};
}
PilotAction FromRecord(const engine::ReplayAction& a) {
    return PilotAction{PilotAction::Kind(a.kind), a.index, a.position};
}
// Relies on PadDown being the lowest kind and ReloadLevel the highest. A kind added outside that
// range would be recorded but refused on replay, so this test has to move with the enum.
bool KnownAction(uint8_t kind) {
    return kind >= uint8_t(PilotAction::Kind::PadDown) && kind <= uint8_t(PilotAction::Kind::ReloadLevel);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.string() + ": cannot read: " + ec.message();
        return std::nullopt;
    }
    // Checked before a byte is read, so an oversized file is never loaded into memory.
    if (size > engine::Replay::kMaxFileSize) {
        error = path.string() + ": " + std::to_string(size) + " bytes, over the 64 MiB limit: not a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened shows up here. An empty file sets the fail flag on `bytes`,
    // not on `in`, so it comes back as an empty string and is left to the decoder to judge.
    if (!in && !in.eof()) {
        error = path.string() + ": cannot read";
        return std::nullopt;
    }
    return bytes.str();
}

}  // namespace

std::string BuildId() { return "vantor " VANTOR_BUILD_ID; }

// ---- the summary

void RunSummary::AfterFrame(int64_t frame) {
    auto* play = VantorGame::Shared::IPlayState::Instance();
    // A different play state object means a new play, so the remembered outcome is reset. Without
    // this, a second level ending the same way as the first would look like no change and go
    // uncounted.
    if (play != watchedFlow) {
        watchedFlow = play;
        lastOver = 0;
    }
    if (play) {
        const int32_t over = play->IsGameOver();
        // Only a change counts: a level that stays won for 100 frames adds one outcome, at the
        // first of them.
        if (over != lastOver && over != VantorGame::Shared::GameOver::Running) {
            auto* levels = VantorGame::Levels::LevelsManager::Instance();
            outcomes.push_back({levels ? levels->CurrentLevelIndex() : 0, over, frame});
        }
        lastOver = over;
    }
    if (auto* eng = engine::Engine::Current())
        if (auto* purseNow = eng->FindObjectOfType<VantorGame::Inventories::Purse>()) {
            // The last count seen is kept, so the summary can still name it after the purse object
            // is gone.
            purse = purseNow->PeekCount();
            hasPurse = true;
        }
}

// Builds text such as "level 3 won at frame 1200; 1500 frames; purse 250". Any outcome other than
// Won reads as failed.
std::string RunSummary::Line(int64_t frames) const {
    std::string line;
    for (const Outcome& o : outcomes) {
        line += "level " + std::to_string(o.level) +
                (o.result == VantorGame::Shared::GameOver::Won ? " won" : " failed") + " at frame " +
                std::to_string(o.frame) + "; ";
    }
    if (outcomes.empty()) line += "no level ended; ";
    line += std::to_string(frames) + " frames";
    if (hasPurse) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "; purse %g", double(purse));
        line += buf;
    }
    return line;
}

// ---- the session

ReplaySession::~ReplaySession() {
    // The listener holds a raw pointer to this session, so it has to go before the session does.
    // Only recordings add one.
    if (pilotListener >= 0) PilotActions::onPerformed().RemoveListener(pilotListener);
    // The list is shared by the whole process, so leftovers would otherwise reach whatever runs
    // next.
    PilotActions::Due().clear();
    if (!scratchFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchFolder, ec);
    }
}

std::unique_ptr<ReplaySession> ReplaySession::ForRecording(const Options& options, std::string& error) {
    std::unique_ptr<ReplaySession> s(new ReplaySession);
    s->file = options.record;
    s->headless = options.headless;
    // Refused before the run rather than lost after it.
    {
        // Append mode creates a missing file but does not truncate an existing one, so an earlier
        // recording stays whole until the first save.
        std::ofstream probe(s->file, std::ios::app | std::ios::binary);
        if (!probe) {
            error = "--record " + options.record + ": cannot write there";
            return nullptr;
        }
    }
    engine::Replay& r = s->replay;
    r.buildId = BuildId();
    r.seed = options.seed;
    // Zero means there is no fixed step: BeforeFrame then quantizes the measured time of each
    // frame instead.
    r.fixedStep = options.headless ? 1.0f / 60.0f : 0.0f;
    const bool autoplay = options.autoplay || options.autoplayLevels > 0;
    // The ads' ending as this run has it: headless runs watch them, a window leaves them to the player.
    std::string ads = options.ads.empty() ? (options.headless ? "watch" : "player") : options.ads;
    // ForReplay reads these back by the same names and compares flags with "1", so names and
    // format must change in both places together.
    r.options = {{"level", std::to_string(options.level)},
                 {"scene", options.scene},
                 {"ads", ads},
                 {"autoplay", Flag(autoplay)},
                 {"autoplay-levels", std::to_string(options.autoplayLevels)},
                 {"save-every-frame", Flag(options.saveEveryFrame)}};
    s->pilotListener = PilotActions::onPerformed().AddListener(
        [raw = s.get()](const PilotAction& a) { raw->pending.actions.push_back(ToRecord(a)); });
    return s;
}

// Every check of the file comes before the first write to `options`, so a refused file leaves them
// as they were. Only a failure to make the scratch folder can return null after they have changed.
std::unique_ptr<ReplaySession> ReplaySession::ForReplay(Options& options, std::string& error) {
    std::string bytes;
    if (auto read = ReadWholeFile(options.replay, error)) bytes = std::move(*read);
    else return nullptr;
    engine::ReplayReadResult result = engine::DecodeReplay(bytes);
    // Another build's file is refused for what it is, whatever else is in it.
    if (!result.buildId.empty() && result.buildId != BuildId()) {
        error = options.replay + ": recorded by " + result.buildId + ", this is " + BuildId() + ": not played";
        return nullptr;
    }
    if (!result.ok()) {
        error = options.replay + ": " + result.error->ToString();
        return nullptr;
    }
    std::unique_ptr<ReplaySession> s(new ReplaySession);
    s->replaying = true;
    s->file = options.replay;
    s->replay = std::move(*result.replay);
    s->headless = options.headless;
    const engine::Replay& r = s->replay;
    // Checked up front because FromRecord casts the byte straight to the enum. Frames are reported
    // from 1, so index 0 is frame 1.
    for (size_t i = 0; i < r.frames.size(); ++i)
        for (const engine::ReplayAction& a : r.frames[i].actions)
            if (!KnownAction(a.kind)) {
                error = options.replay + ": frame " + std::to_string(i + 1) + " has an unknown autopilot action " +
                        std::to_string(a.kind);
                return nullptr;
            }
    // What changes play comes from the file, never from this command line.
    options.seed = r.seed;
    // Cleared because Begin sets the clock and the language from the recording.
    options.now.clear();
    options.lang.clear();
    options.scene = r.Option("scene");
    options.ads = r.Option("ads");
    options.autoplay = r.Option("autoplay") == "1";
    // Text that is no number, or one too large for an int, makes stoi throw and counts as 0. The
    // callers raise negatives to 0 as well, so "12" gives 12 while "-3" and "abc" give 0.
    auto number = [&](const char* name) {
        try {
            return std::stoi(r.Option(name));
        } catch (...) {
            return 0;
        }
    };
    options.level = std::max(0, number("level"));
    options.autoplayLevels = std::max(0, number("autoplay-levels"));
    options.frames = int(std::min<size_t>(r.frames.size(), size_t(INT32_MAX)));
    options.saveEveryFrame = r.Option("save-every-frame") == "1";
    // A scratch folder: the player's own saves are never read or written by a replay.
    std::error_code ec;
    std::mt19937_64 names(std::random_device{}());
    for (int attempt = 0; attempt < 16 && s->scratchFolder.empty(); ++attempt) {
        auto candidate = std::filesystem::temp_directory_path(ec) /
                         ("vantor-replay-" + std::to_string(names() % 100000000));
        // create_directory returns false for a folder that already exists, so only one made here
        // is taken. That matters because the destructor deletes the folder with all its contents.
        if (!ec && std::filesystem::create_directory(candidate, ec)) s->scratchFolder = candidate;
    }
    if (s->scratchFolder.empty()) {
        error = "--replay: cannot make a scratch data folder: " + ec.message();
        return nullptr;
    }
    options.dataDir = s->scratchFolder.string();
    return s;
}

// Has to run before the game reads its preferences and saves. For a replay the data folder must
// already be the scratch one, since the recorded files are written into it here.
bool ReplaySession::Begin(std::string& error) {
    if (replaying) {
        engine::Clock::Set(std::make_unique<engine::StartedClock>(replay.startClock, replay.utcOffset));
        engine::Language::SetOverride(replay.language);
        for (const auto& [name, bytes] : replay.files)
            if (!engine::DataDir::WriteFile(name, bytes)) {
                error = "--replay: cannot write " + name + " into the scratch data folder";
                return false;
            }
        return true;
    }
    // The clock the run would have had, from now on advancing with the game like a replay's.
    const double start = engine::Clock::Now();
    replay.startClock = start;
    replay.utcOffset = engine::Clock::Current().UtcOffsetAt(start);
    engine::Clock::Set(std::make_unique<engine::StartedClock>(start, replay.utcOffset));
    replay.language = engine::SystemLanguageName(engine::Language::System());
    size_t total = 0;
    for (const std::string& name : engine::DataDir::List())
        if (KeptAtStart(name)) {
            auto bytes = engine::DataDir::ReadFile(name);
            // A file that cannot be read is left out of the recording rather than ending it.
            if (!bytes) continue;
            total += bytes->size();
            // The sum includes the file just read, so 5 MiB followed by 4 MiB is refused at the
            // second file.
            if (total > kMaxStartFiles) {
                error = "--record: the data folder's saves are over 8 MiB; record with a smaller --data-dir";
                return false;
            }
            replay.files.emplace_back(name, std::move(*bytes));
        }
    return true;
}

void ReplaySession::SetScreen() {
    if (replaying) {
        // A recording without a usable size leaves the current screen as it is.
        if (replay.screenWidth > 0 && replay.screenHeight > 0)
            engine::Screen::SetSize(replay.screenWidth, replay.screenHeight);
        return;
    }
    replay.screenWidth = engine::Screen::width();
    replay.screenHeight = engine::Screen::height();
}

bool ReplaySession::BeforeFrame(engine::Engine& eng, float& dt) {
    if (!replaying) {
        if (replay.fixedStep > 0) dt = replay.fixedStep;
        else dt = engine::Replay::QuantizeStep(dt, &stepCarry);
        return true;
    }
    // False ends the run, either after the last recorded frame or once play has diverged.
    if (diverged || frameIndex >= frameCount()) return false;
    const engine::ReplayFrame& f = replay.frames[size_t(frameIndex)];
    // The window's own input step begins a frame the same way.
    if (headless) engine::Input::BeginFrame();
    for (const engine::InputEvent& e : f.input) engine::ApplyInputEvent(eng, e);
    auto& due = PilotActions::Due();
    due.clear();
    for (const engine::ReplayAction& a : f.actions) due.push_back(FromRecord(a));
    dt = f.dt;
    return true;
}

bool ReplaySession::AfterFrame(engine::Engine& eng, float dt) {
    // Taken after the frame has played and masked the same way in both modes, so the two values
    // can be compared directly.
    const uint32_t checksum = VantorGame::Control::PlayChecksum(eng) & engine::Replay::kChecksumMask;
    summary.AfterFrame(frameIndex + 1);
    if (!replaying) {
        pending.dt = dt;
        pending.checksum = checksum;
        replay.frames.push_back(std::move(pending));
        // A moved-from frame has no promised contents, so it is reset before the next frame's
        // input and actions are added.
        pending = {};
        ++frameIndex;
        // Kept every ten seconds of play, so a run that crashes leaves its replay behind.
        if (frameIndex % 600 == 0) {
            std::string error;
            // A failed save is logged and the recording goes on; the next one writes all frames
            // again.
            if (!Save(&error)) engine::Log::Error(error);
        }
        return true;
    }
    const engine::ReplayFrame& f = replay.frames[size_t(frameIndex)];
    // Raised before the messages below, so they count frames from 1 while `f` still refers to the
    // frame just played.
    ++frameIndex;
    auto& due = PilotActions::Due();
    // A stand-in that could not do what was recorded (no button under the recorded point).
    std::string undone;
    for (auto* pilot : eng.FindObjectsOfType<VantorGame::Control::ReplayPilot>())
        if (pilot->failed > 0) undone = "a recorded pad press or branch answer could not be done";
    for (auto* pilot : eng.FindObjectsOfType<VantorGame::Managers::ReplayPagePilot>())
        if (pilot->failed > 0) undone = "the recorded press found " + pilot->lastFailure;
    // Only the first cause found is reported. An action that was not done usually changes the
    // checksum too, so the action is named ahead of the mismatch it leads to.
    if (!undone.empty()) {
        std::fprintf(stderr, "%s: diverges at frame %" PRId64 ": %s\n", file.string().c_str(), frameIndex, undone.c_str());
        diverged = true;
    } else if (!due.empty()) {
        std::fprintf(stderr, "%s: diverges at frame %" PRId64 ": %zu recorded autopilot action%s not done (first: kind %d)\n",
                     file.string().c_str(), frameIndex, due.size(), due.size() == 1 ? " was" : "s were",
                     int(due.front().kind));
        diverged = true;
    } else if (checksum != f.checksum) {
        std::fprintf(stderr, "%s: diverges at frame %" PRId64 ": play state checksum %s, recorded %s\n",
                     file.string().c_str(), frameIndex, Hex(checksum).c_str(), Hex(f.checksum).c_str());
        std::fprintf(stderr, "play state now:\n%s\n", VantorGame::Control::DescribePlayState(eng).c_str());
        diverged = true;
    }
    if (diverged) {
        std::fprintf(stderr,
                     "(the run plays differently from its recording; after a deliberate change of play, "
                     "scripts/record-replays records the kept replays again)\n");
    }
    due.clear();
    return !diverged;
}

bool ReplaySession::Save(std::string* error) {
    // The input since the last frame belongs to no frame yet: it stays out.
    return engine::WriteFileAtomic(file, engine::EncodeReplay(replay), error);
}

// A code the run already has wins over the 1 for a failed save or an early stop: 2 stays 2, while
// 0 becomes 1.
int ReplaySession::Finish(int runCode) {
    if (!replaying) {
        std::string error;
        if (!Save(&error)) {
            engine::Log::Error("--record " + file.string() + ": " + error);
            return runCode ? runCode : 1;
        }
        std::printf("recorded %s: %s\n", file.string().c_str(), summary.Line(frameIndex).c_str());
        std::fflush(stdout);
        return runCode;
    }
    // Nothing more is printed, since AfterFrame has already described the divergence.
    if (diverged) return kReplayDiverged;
    if (frameIndex < frameCount()) {
        std::printf("replay %s stopped at frame %" PRId64 " of %" PRId64 ": %s\n", file.string().c_str(), frameIndex,
                    frameCount(), summary.Line(frameIndex).c_str());
        std::fflush(stdout);
        return runCode ? runCode : 1;
    }
    std::printf("replayed %s: %s; every checksum matched\n", file.string().c_str(), summary.Line(frameIndex).c_str());
    std::fflush(stdout);
    // The autopilot's verdict belongs to the recording; a replay that matched is a success.
    return 0;
}

// While recording, the event joins the frame that AfterFrame closes next. While replaying, the
// result is false for every event, and only presses of P and N have an effect.
bool ReplaySession::OnWindowInput(const engine::InputEvent& e) {
    if (!replaying) {
        pending.input.push_back(e);
        return true;
    }
    if (e.kind == engine::InputEvent::Kind::Key && e.down) {
        if (e.code == int32_t(engine::KeyCode::P)) paused = !paused;
        if (e.code == int32_t(engine::KeyCode::N)) {
            // N also pauses a replay that is running, so the step it asks for is followed by a
            // halt.
            paused = true;
            stepRequested = true;
        }
    }
    return false;
}

bool ReplaySession::ShouldTick() {
    if (!replaying || !paused) return true;
    if (!stepRequested) return false;
    // Used up here, so one request lets one frame through. Several requests before the next call
    // still give a single frame, as this is a flag and not a count.
    stepRequested = false;
    return true;
}

std::string ReplaySession::StatusText() const {
    if (!replaying) return "recording frame " + std::to_string(frameIndex);
    std::string text = "replay frame " + std::to_string(frameIndex) + " / " + std::to_string(frameCount());
    if (diverged) text += " (diverged)";
    else if (paused) text += " (paused: N steps, P plays)";
    else text += " (P pauses)";
    return text;
}

// Both callbacks keep a reference to the session, so it must outlive their use by the overlay. A
// recording gets only the status line; the panel with its buttons is for replays.
void AddReplayControls(App& app, ReplaySession& session) {
    DebugOverlay* overlay = app.overlay();
    if (!overlay) return;
    overlay->statusLine = [&session] { return session.StatusText(); };
    if (!session.isReplay()) return;
    overlay->AddPanel("Replay", [&session] {
        ImGui::TextUnformatted(session.StatusText().c_str());
        if (ImGui::Button(session.paused ? "Play" : "Pause")) session.paused = !session.paused;
        ImGui::SameLine();
        if (ImGui::Button("Step one frame")) {
            session.paused = true;
            session.StepOnce();
        }
    });
}

}  // namespace vantor
