#pragma once
// --level-report: every base level played headless twice, once by the autopilot and once
// by a careless walker that holds the pad and never stops, with a table of what each
// level holds and how both plays ended.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class AssetDatabase;
class Engine;
}  // namespace engine

namespace VantorGame::Levels {
class LevelPath;
}

namespace vantor {

/// The most ways a level's facts list; a level with more lists its first this many.
inline constexpr size_t kMaxWays = 64;

/// What a level holds, counted once it has loaded.
struct LevelFacts {
    /// Length of every way from the spy's start to the end of the last path: one per
    /// choice of branches, the first branch's first (so the first is the main way, the one
    /// taking the first branch at every cross point).
    std::vector<float> wayLengths;
    /// The main way's length, and the shortest and the longest (0 when there is no way).
    float MainWay() const;
    float ShortestWay() const;
    float LongestWay() const;
    int soldiers = 0;
    int robots = 0;
    /// Laser traps.
    int traps = 0;
    /// Cross points (a choice of ways).
    int branches = 0;
    /// Money lying in the level (the number on every coin pickup).
    int coins = 0;
};

/// How one play of a level ended.
struct LevelPlay {
    /// "won", "dead", "caught", "timeout" (the frame budget ran out), "no spy" (the
    /// level has no player), "no level" (it did not load).
    std::string result;
    /// Frames from the first frame of play to the end.
    int64_t frames = 0;
    /// The spy lost hit points on the way (a won play may still have been shot at).
    bool hurt = false;
    /// Error lines the play logged, and the first of them.
    int errors = 0;
    std::string firstError;
    bool Won() const { return result == "won"; }
};

struct LevelRow {
    int level = 0;
    LevelFacts facts;
    LevelPlay autopilot;
    LevelPlay walker;
};

/// The length of every way from `start` through waypoint `from` of `path` on to an end,
/// in the order of LevelFacts::wayLengths.
std::vector<float> WayLengths(const VantorGame::Levels::LevelPath* path, int from, const engine::Vector3& start);

/// Counts what the loaded level in `eng` holds.
LevelFacts CountLevelFacts(engine::Engine& eng);

/// Loads level `level` in a fresh headless engine over `assets` and plays it with the
/// autopilot (`careful`) or the careless walker, for at most `budget` frames. The first
/// outcome ends the play: a death or a capture is a loss, whatever a revive would bring.
/// `facts`, when given, receives the level's counts.
LevelPlay PlayLevel(engine::AssetDatabase& assets, int level, bool careful, int budget, uint64_t seed,
                    LevelFacts* facts = nullptr);

/// "won", "won hurt", "dead", ...
std::string ResultText(const LevelPlay& play);

/// The table, one row per level, and a closing line.
std::string FormatLevelReport(const std::vector<LevelRow>& rows);

/// Plays levels 1 to `levels` (every base level when 0) and prints the table. Saves and
/// preferences go to a scratch folder, so the player's own are never touched. Exit code 0
/// when the autopilot won every level, 2 otherwise, 1 when no level could be looked at.
int RunLevelReport(engine::AssetDatabase& assets, int levels, int budget, uint64_t seed);

}  // namespace vantor
