// A replay session around a bare engine: what a windowed recording is shown comes back to
// the game on the same frames with the same steps, the data folder's saves travel in the
// file and come back in a scratch folder, and a frame whose checksum differs stops the run.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "World.h"
#include "app/AppMain.h"
#include "app/Replays.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Input.h"
#include "engine/platform/SystemLanguage.h"

namespace vantor {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

// Puts the process-wide input, clock and language back so that one test's session does not leak
// into the next. Declare it first in a test: locals are destroyed in reverse order, so this runs
// after the sessions and worlds are gone.
struct SessionScope {
    ~SessionScope() {
        Input::Reset();
        engine::Clock::Set(nullptr);
        engine::Language::SetOverride("");
    }
};

// Options of a headless run that plays `file` back.
Options HeadlessReplayOf(const std::filesystem::path& file) {
    Options o;
    o.replay = file.string();
    o.headless = true;
    return o;
}

// Binary mode keeps the replay's bytes unchanged for decoding. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplaySessionTest, AWindowedRecordingPlaysBackTheSameInputStepsAndSaves) {
    SessionScope scope;
    engine::testing::ScopedDataDir data;
    ASSERT_TRUE(engine::DataDir::WriteFile("prefs.json", "{\"currentSaveName\": \"sav_3\"}"));
    ASSERT_TRUE(engine::DataDir::WriteFile("sav_3.sav", "saved bytes"));
    // The file that must not travel: the recording is expected to hold the two written above and
    // leave this one out.
    ASSERT_TRUE(engine::DataDir::WriteFile("analytics.jsonl", "{}"));
    const std::filesystem::path file = data.temp.path / "run.vrp";

    // Recording: space held from frame 3 to frame 7, steps as a window measures them.
    const std::vector<float> measured = {0.0166f, 0.0171f, 0.0160f, 0.0333f, 0.0167f, 0.0169f, 0.0158f, 0.0167f};
    // The steps as BeforeFrame hands them back. It takes dt by reference and may change the
    // measured value, so the replay is held to these and not to `measured`.
    std::vector<float> stepsGiven;
    {
        engine::testing::World world;
        Options o;
        o.record = file.string();
        o.level = 4;
        o.seed = 99;
        std::string error;
        auto rec = ReplaySession::ForRecording(o, error);
        ASSERT_TRUE(rec) << error;
        ASSERT_TRUE(rec->Begin(error)) << error;
        rec->SetScreen();
        for (size_t i = 0; i < measured.size(); ++i) {
            // The index counts from 0, so i == 2 is frame 3. Input is handed over before
            // BeforeFrame so that it belongs to the frame about to run.
            if (i == 2) rec->OnWindowInput({InputEvent::Kind::Key, int32_t(KeyCode::Space), 0, true});
            if (i == 6) rec->OnWindowInput({InputEvent::Kind::Key, int32_t(KeyCode::Space), 0, false});
            float dt = measured[i];
            ASSERT_TRUE(rec->BeforeFrame(world.engine(), dt));
            stepsGiven.push_back(dt);
            world.engine().Tick(dt);
            ASSERT_TRUE(rec->AfterFrame(world.engine(), dt));
        }
        // Finish takes the run's exit code and passes 0 through here; after a divergence the same
        // call gives kReplayDiverged.
        EXPECT_EQ(rec->Finish(0), 0);
    }
    engine::ReplayReadResult read = engine::DecodeReplay(ReadAll(file));
    ASSERT_TRUE(read.ok()) << read.error->ToString();
    EXPECT_EQ(read.replay->Option("level"), "4");
    EXPECT_EQ(read.replay->seed, 99u);
    // The saves the run began with, and nothing the game only writes.
    ASSERT_EQ(read.replay->files.size(), 2u);
    EXPECT_EQ(read.replay->files[0].first, "prefs.json");
    EXPECT_EQ(read.replay->files[1], (std::pair<std::string, std::string>{"sav_3.sav", "saved bytes"}));

    // Replay: the recorded options replace the command line's, in a scratch folder.
    Options o = HeadlessReplayOf(file);
    // Level and seed differ from the recorded 4 and 99 on purpose, so the checks after ForReplay
    // show that it overwrote them in `o`.
    o.level = 1;
    o.seed = 5;
    o.dataDir = data.dir.string();
    std::string error;
    auto play = ReplaySession::ForReplay(o, error);
    ASSERT_TRUE(play) << error;
    EXPECT_EQ(o.level, 4);
    EXPECT_EQ(o.seed, 99u);
    // Stops the test here if no scratch folder was made, since playing on would put the recorded
    // saves into the folder the recording came from.
    ASSERT_NE(o.dataDir, data.dir.string());
    const std::filesystem::path scratch = o.dataDir;
    // The data folder has to point at the scratch folder before Begin, because the restored save
    // is read back through DataDir.
    engine::DataDir::SetExplicit(o.dataDir);
    ASSERT_TRUE(play->Begin(error)) << error;
    EXPECT_EQ(engine::DataDir::ReadFile("sav_3.sav").value_or(""), "saved bytes");
    {
        engine::testing::World world;
        std::vector<bool> held;
        for (size_t i = 0; i < measured.size(); ++i) {
            // Starts at 0, so the step compared below can come from nowhere but the session. The
            // comparison is exact, with no tolerance.
            float dt = 0;
            ASSERT_TRUE(play->BeforeFrame(world.engine(), dt));
            EXPECT_EQ(dt, stepsGiven[i]) << "frame " << i + 1;
            held.push_back(Input::GetKey(KeyCode::Space));
            world.engine().Tick(dt);
            ASSERT_TRUE(play->AfterFrame(world.engine(), dt));
        }
        float dt = 0;
        // Eight frames were recorded, so the ninth request is refused. That is the normal end of a
        // replay and not a divergence, and Finish still returns 0.
        EXPECT_FALSE(play->BeforeFrame(world.engine(), dt));
        // Pressed before index 2 and released before index 6, the key reads as held for indices 2
        // to 5, which are frames 3 to 6.
        EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, true, true, false, false}));
        EXPECT_EQ(play->Finish(0), 0);
    }
    // Destroying the session is what must remove the scratch folder, so this comes before the
    // check that the folder is gone.
    play.reset();
    engine::DataDir::SetExplicit(data.dir.string());
    EXPECT_FALSE(std::filesystem::exists(scratch)) << "the scratch folder stays behind";
}

TEST(ReplaySessionTest, TheFirstFrameWhoseChecksumDiffersStopsTheRun) {
    SessionScope scope;
    engine::testing::ScopedDataDir data;
    engine::Replay r;
    // Must match the running build, or ForReplay refuses the file before a frame is played.
    r.buildId = BuildId();
    r.fixedStep = 1.0f / 60;
    {
        // The checksums of a bare engine, with the fourth one changed.
        engine::testing::World world;
        for (int i = 0; i < 6; ++i) {
            engine::ReplayFrame f;
            f.dt = r.fixedStep;
            world.engine().Tick(f.dt);
            // A placeholder in all six frames. The first run is meant to disagree with it at once
            // and print the checksum it computed.
            f.checksum = 0;
            r.frames.push_back(f);
        }
    }
    const std::filesystem::path file = data.temp.path / "run.vrp";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a session opens it. A second call replaces the earlier contents.
    auto write = [&](const engine::Replay& replay) { std::ofstream(file, std::ios::binary) << engine::EncodeReplay(replay); };
    // Learn the bare engine's checksum from a first run that stops at frame 1.
    write(r);
    uint32_t bare = 0;
    {
        Options o = HeadlessReplayOf(file);
        std::string error;
        auto play = ReplaySession::ForReplay(o, error);
        ASSERT_TRUE(play) << error;
        engine::testing::World world;
        float dt = 0;
        ASSERT_TRUE(play->BeforeFrame(world.engine(), dt));
        world.engine().Tick(dt);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(play->AfterFrame(world.engine(), dt));
        const std::string said = testing::internal::GetCapturedStderr();
        const size_t at = said.find("play state checksum ");
        ASSERT_NE(at, std::string::npos) << said;
        // The searched text is 20 characters long, so the value starts at `at` + 20; its six
        // characters are read as hexadecimal.
        bare = uint32_t(std::stoul(said.substr(at + 20, 6), nullptr, 16));
        EXPECT_NE(said.find("diverges at frame 1:"), std::string::npos) << said;
        EXPECT_EQ(play->Finish(0), kReplayDiverged);
    }
    for (auto& f : r.frames) f.checksum = bare;
    // Index 3 is frame 4. The XOR flips a single bit, so the value differs from `bare` whatever
    // that is: 0x1234 would become 0x1224.
    r.frames[3].checksum = bare ^ 0x10;
    write(r);
    Options o = HeadlessReplayOf(file);
    std::string error;
    auto play = ReplaySession::ForReplay(o, error);
    ASSERT_TRUE(play) << error;
    engine::testing::World world;
    int stoppedAfter = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) {
        float dt = 0;
        if (!play->BeforeFrame(world.engine(), dt)) break;
        world.engine().Tick(dt);
        // Counted after the tick and before the check, so the frame that diverges is included: a
        // stop at frame 4 leaves 4, and frames 5 and 6 do not run.
        ++stoppedAfter;
        if (!play->AfterFrame(world.engine(), dt)) break;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stoppedAfter, 4);
    EXPECT_NE(said.find("diverges at frame 4: play state checksum"), std::string::npos) << said;
    EXPECT_EQ(play->Finish(0), kReplayDiverged);
}

TEST(ReplaySessionTest, AReplayFromAnotherBuildIsRefusedInOneLine) {
    SessionScope scope;
    engine::testing::ScopedDataDir data;
    engine::Replay r;
    r.buildId = "vantor 0.0.1";
    r.fixedStep = 1.0f / 60;
    // The frames keep their default contents, as the build id has to be turned down before they
    // matter.
    r.frames.resize(3);
    const std::filesystem::path file = data.temp.path / "old.vrp";
    std::ofstream(file, std::ios::binary) << engine::EncodeReplay(r);
    Options o;
    o.replay = file.string();
    std::string error;
    EXPECT_EQ(ReplaySession::ForReplay(o, error), nullptr);
    // The whole message is compared, so it has to name the file and both builds.
    EXPECT_EQ(error, file.string() + ": recorded by vantor 0.0.1, this is " + BuildId() + ": not played");
    EXPECT_TRUE(o.dataDir.empty()) << "no scratch folder for a refused file";
}

}  // namespace
}  // namespace vantor
