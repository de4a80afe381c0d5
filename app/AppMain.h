#pragma once
// What the command line asks of a run, and the run itself.
#include <cstdint>
#include <string>

namespace vantor {

struct Options {
    bool headless = false;
    int frames = -1;          // -1: until the window closes
    std::string dataDir;
    std::string logFile;
    std::string assetsDir;    // empty: engine::FindAssetsRoot decides
    bool validate = false;    // check the data files and exit
    uint64_t seed = 1;
    /// Write the last frame to this PNG and exit (with --frames, after that many).
    std::string screenshot;
    /// Scene to start in (instead of the home scene); "Demo" is the built-in showcase.
    std::string scene;
    /// Level to start at (0: not asked); loads through the level progression.
    int level = 0;
    /// Start instant of the game clock (Unix seconds or ISO 8601); empty: the real clock.
    std::string now;
    /// The autopilot plays from level to level, answering the pages.
    bool autoplay = false;
    /// With autoplay: end the run once this many levels' results were answered and the
    /// level after the last one has loaded (0: play on until the frame limit).
    int autoplayLevels = 0;
    /// Play every base level with the autopilot and with a careless walker and print a
    /// table of the levels and the results.
    bool levelReport = false;
    /// With levelReport: only levels 1 to this one (0: every base level).
    int reportLevels = 0;
    /// Language code or name ("zh_CN", "en", "English"); empty: the locale variables.
    std::string lang;
    /// The console also shows the log's information lines (the log file always has them).
    bool verbose = false;
    /// "watch", "close" or "none": how local ads end; empty: the player decides in a
    /// window, headless runs watch them.
    std::string ads;
    /// Print this save file as JSON and exit (2 when it does not decode).
    std::string dumpSave;
    /// Save the game every frame (for checking that a killed run never leaves a broken save).
    bool saveEveryFrame = false;
    /// Keep this run in a replay file.
    std::string record;
    /// Play this replay file back (its recorded options replace the play options here).
    std::string replay;
};

/// --dump-save: the file as JSON on stdout, exit 0; one line naming the problem and its
/// byte offset on stderr, exit 2, when it does not decode.
int DumpSave(const std::string& file);

/// Runs the game; returns the process exit code.
int RunApp(const Options& options);

}  // namespace vantor
