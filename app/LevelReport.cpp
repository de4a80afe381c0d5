/*
 * Measures levels by playing them headless and prints a table. RunLevelReport settles how many
 * levels there are, then calls PlayLevel twice for each, once careful and once careless, each time
 * in a scratch data folder and a new engine. The careful play also has CountLevelFacts count the
 * loaded scene and WayLengths measure the routes from the spy to the ends of his path.
 * FormatLevelReport turns the collected rows into text. The data folder, preferences and log sinks
 * are global, so the plays run one after another and small guard objects restore what they
 * changed.
 */
#include "app/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "game/Attributes/Health.h"
#include "game/Control/Autopilot.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Control/RobotController.h"
#include "game/Core/GameStart.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Levels/LevelPath.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/UIManager.h"
#include "game/Pickups/Pickup.h"
#include "game/Traps/LaserTrap.h"

namespace vantor {
namespace {

// The step is fixed, so results do not depend on the machine's speed: a budget of 3600 frames is
// one minute of game time.
constexpr float kFrame = 1.0f / 60.0f;
// Frames a level may take to load before it counts as not loading.
constexpr int kLoadFrames = 120;

// Every way from waypoint `from` of `path` to an end, `sofar` metres walked before: one
// length per choice at each cross point, the first branch's ways first. The walk from a
// cross point to its branch's first waypoint counts. A path already on the way ends it (a
// loop of paths), and so does a cross point without branches.
void Ways(const VantorGame::Levels::LevelPath* path, int from, engine::Vector3 at, float sofar,
          std::vector<const VantorGame::Levels::LevelPath*>& onWay, std::vector<float>& out) {
    // Ways multiply at successive cross points (ten with two branches each give 1024), so the walk
    // stops once the list is full. A call adds at most one length itself, so the list cannot grow
    // past kMaxWays.
    if (out.size() >= kMaxWays) return;
    if (!path || path->GetMaxWaypoint() == 0 || std::find(onWay.begin(), onWay.end(), path) != onWay.end()) {
        out.push_back(sofar);
        return;
    }
    // Holds only the paths of the way being walked, not all those visited: each exit below pops it
    // again, so two branches that rejoin on the same path both count its length.
    onWay.push_back(path);
    const int n = path->GetMaxWaypoint();
    for (int i = std::max(from, 0); i < n; ++i) {
        const engine::Vector3 waypoint = path->GetWaypoint(i);
        sofar += engine::math::Distance(at, waypoint);
        at = waypoint;
        if (path->IsCrossPointWaypoint(i)) {
            if (path->branchPaths.empty()) out.push_back(sofar);
            // Position and length go by value, so each branch starts from the same cross point:
            // one reached after 10 m, with branches of 5 m and 8 m, gives 15 and then 18.
            // Waypoints after the cross point are not walked.
            for (const auto& branch : path->branchPaths) Ways(branch.Get(), 0, at, sofar, onWay, out);
            onWay.pop_back();
            return;
        }
    }
    Ways(path->GetNextPath(), 0, at, sofar, onWay, out);
    onWay.pop_back();
}

// A scratch data folder for one play, so every play starts as a fresh install and the
// player's own saves and preferences are never read or written.
class ScratchData {
public:
    // The folder is switched before the preferences are dropped, so what is read next comes from
    // the scratch folder and not from values still in memory.
    explicit ScratchData(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        engine::DataDir::SetExplicit(dir.string());
        engine::Prefs::Unload();
    }
    ~ScratchData() {
        engine::Prefs::Unload();
        engine::DataDir::SetExplicit("");
    }
};

// The process id keeps two reports running at the same time out of each other's folders.
std::filesystem::path ScratchRoot() {
    return std::filesystem::temp_directory_path() / ("vantor-level-report-" + std::to_string(::getpid()));
}

}  // namespace

// A null path gives an empty list here, whereas Ways would record a way of length 0.
std::vector<float> WayLengths(const VantorGame::Levels::LevelPath* path, int from, const engine::Vector3& start) {
    std::vector<float> lengths;
    std::vector<const VantorGame::Levels::LevelPath*> onWay;
    if (path) Ways(path, from, start, 0, onWay, lengths);
    return lengths;
}

LevelFacts CountLevelFacts(engine::Engine& eng) {
    LevelFacts facts;
    facts.soldiers = int(eng.FindObjectsOfType<VantorGame::Control::EnemyController>().size());
    facts.robots = int(eng.FindObjectsOfType<VantorGame::Control::RobotController>().size());
    // Beams that are off at this moment are lasers too.
    facts.traps = int(eng.FindObjectsOfType<VantorGame::Traps::LaserTrap>(true).size());
    // Counts cross points, not choices: a path whose cross point has three branches adds one.
    for (auto* path : eng.FindObjectsOfType<VantorGame::Levels::LevelPath>(true))
        if (path->GetCrossPoint() && !path->branchPaths.empty()) ++facts.branches;
    // Adds up amounts rather than pickups, so one pickup of 5 counts as 5. Items of another kind,
    // or none, fail the cast and are skipped.
    for (auto* pickup : eng.FindObjectsOfType<VantorGame::Pickups::Pickup>())
        if (std::dynamic_pointer_cast<VantorGame::Inventories::CurrencyItem>(pickup->GetItem()))
            facts.coins += pickup->GetNumber();
    // Without a spy, or a path with waypoints, the list of ways stays empty and the three lengths
    // read 0. The index is clamped to the path: with 5 waypoints, 7 becomes 4.
    if (auto* spy = eng.FindObjectOfType<VantorGame::Control::PlayerController>())
        if (auto* path = spy->path.Get(); path && path->GetMaxWaypoint() > 0) {
            // From where the spy stands to his next waypoint, then along every way.
            const int first = std::clamp(spy->currentWaypointIndex, 0, path->GetMaxWaypoint() - 1);
            facts.wayLengths = WayLengths(path, first, spy->transform()->position());
        }
    return facts;
}

// Ways goes depth first, so the front entry is the way that takes the first branch at each cross
// point.
float LevelFacts::MainWay() const { return wayLengths.empty() ? 0 : wayLengths.front(); }
float LevelFacts::ShortestWay() const {
    return wayLengths.empty() ? 0 : *std::min_element(wayLengths.begin(), wayLengths.end());
}
float LevelFacts::LongestWay() const {
    return wayLengths.empty() ? 0 : *std::max_element(wayLengths.begin(), wayLengths.end());
}

// Plays one level to a result, the end of the budget or a failed load. The caller picks the data
// folder beforehand; `facts` may be null.
LevelPlay PlayLevel(engine::AssetDatabase& assets, int level, bool careful, int budget, uint64_t seed,
                    LevelFacts* facts) {
    LevelPlay play;
    // The plays keep the console quiet; their errors are counted and shown with the table.
    const int sink = engine::Log::AddSink([&play](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Error) return;
        if (play.errors++ == 0) play.firstError = line.text;
    });
    // Removes the sink on every return path, since its callback holds a reference to the local
    // `play`.
    struct SinkGone {
        int id;
        ~SinkGone() { engine::Log::RemoveSink(id); }
    } sinkGone{sink};
    engine::Engine eng;
    eng.MakeCurrent();
    eng.random.SetSeed(seed);
    engine::AddStandardSubsystems(eng, {nullptr, &assets});
    if (!VantorGame::Core::StartAtLevel(eng, level)) {
        play.result = "no level";
        return play;
    }
    VantorGame::Control::PlayerController* spy = nullptr;
    // Loading gets at most 120 frames, 2 s of game time. It ends early on a reported failure, or
    // once the spy exists and no routine is still running.
    for (int i = 0; i < kLoadFrames; ++i) {
        eng.Tick(kFrame);
        auto* levels = VantorGame::Levels::LevelsManager::Instance();
        if (levels && !levels->LoadFailure().empty()) break;
        spy = eng.FindObjectOfType<VantorGame::Control::PlayerController>();
        if (spy && eng.RunningRoutineCount() == 0) break;
    }
    auto* levels = VantorGame::Levels::LevelsManager::Instance();
    if (levels && !levels->LoadFailure().empty()) {
        play.result = "no level";
        return play;
    }
    // Counted before the pilot moves, while the coins still lie there and the spy stands at his
    // start, and before the spy check, so a level without one still reports its other facts.
    if (facts) *facts = CountLevelFacts(eng);
    if (!spy) {
        play.result = "no spy";
        return play;
    }
    auto* pilot = spy->gameObject()->AddComponent<VantorGame::Control::Autopilot>();
    pilot->careful = careful;
    // The level starts from its main page, as a player starts it.
    if (auto* ui = VantorGame::Managers::UIManager::Instance())
        ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
    using Result = VantorGame::Control::Autopilot::Result;
    // Loading frames are not counted, so the budget covers play alone.
    while (play.frames < budget && pilot->result() == Result::None) {
        eng.Tick(kFrame);
        ++play.frames;
    }
    play.result = pilot->result() == Result::None ? "timeout" : VantorGame::Control::Autopilot::ResultName(pilot->result());
    // Compares health only at the end: damage healed back to full does not show.
    if (auto* health = spy->health.Get()) play.hurt = health->GetHealthPoints() < health->GetMaxHealthPoints();
    return play;
}

std::string ResultText(const LevelPlay& play) {
    return play.Won() && play.hurt ? play.result + " hurt" : play.result;
}

std::string FormatLevelReport(const std::vector<LevelRow>& rows) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%5s %8s %4s %8s %7s %8s %6s %5s %8s %5s  %-9s %6s  %-9s\n", "level", "main (m)",
                  "ways", "shortest", "longest", "soldiers", "robots", "traps", "branches", "coins", "autopilot",
                  "frames", "walker");
    out += line;
    int won = 0, walkerLost = 0, walkerPlayed = 0;
    std::string ways;
    for (const LevelRow& r : rows) {
        const LevelFacts& f = r.facts;
        // A frame count is shown only for a win; other results get a dash.
        const std::string frames = r.autopilot.Won() ? std::to_string(r.autopilot.frames) : "-";
        std::snprintf(line, sizeof line, "%5d %8.1f %4zu %8.1f %7.1f %8d %6d %5d %8d %5d  %-9s %6s  %-9s\n", r.level,
                      double(f.MainWay()), f.wayLengths.size(), double(f.ShortestWay()), double(f.LongestWay()),
                      f.soldiers, f.robots, f.traps, f.branches, f.coins, ResultText(r.autopilot).c_str(),
                      frames.c_str(), ResultText(r.walker).c_str());
        out += line;
        // Where a level offers a choice, each way's length, in the order of the choices.
        if (f.wayLengths.size() > 1) {
            ways += "level " + std::to_string(r.level) + " ways (m):";
            // Gives lines such as "level 3 ways (m): 15.0, 18.0".
            for (size_t i = 0; i < f.wayLengths.size(); ++i) {
                std::snprintf(line, sizeof line, "%s %.1f", i ? "," : "", double(f.wayLengths[i]));
                ways += line;
            }
            ways += f.wayLengths.size() >= kMaxWays ? ", ... (the first " + std::to_string(kMaxWays) + ")\n" : "\n";
        }
        if (r.autopilot.Won()) ++won;
        // Level 1 teaches the pad and punishes nothing; the walker is judged from level 2 on,
        // on the levels that could be played at all.
        if (r.level >= 2 && r.walker.result != "no spy" && r.walker.result != "no level") {
            ++walkerPlayed;
            if (!r.walker.Won()) ++walkerLost;
        }
    }
    out += ways;
    std::snprintf(line, sizeof line, "the autopilot won %d of %zu levels; the careless walker lost %d of %d levels from 2 on\n",
                  won, rows.size(), walkerLost, walkerPlayed);
    out += line;
    return out;
}

// Returns 0 when the autopilot won each level, 2 when it missed one and 1 when there are no levels
// to play. The walker's losses do not change the code.
int RunLevelReport(engine::AssetDatabase& assets, int levels, int budget, uint64_t seed) {
    const std::filesystem::path root = ScratchRoot();
    engine::Log::SetStderr(false);
    struct ConsoleBack {
        ~ConsoleBack() { engine::Log::SetStderr(true); }
    } consoleBack;
    int count = levels;
    if (count <= 0) {
        // The number of base levels, from the level tables of the persistent objects.
        ScratchData data(root / "tables");
        engine::Engine eng;
        eng.MakeCurrent();
        engine::AddStandardSubsystems(eng, {nullptr, &assets});
        VantorGame::Core::SpawnPersistentObjects(eng);
        auto* manager = VantorGame::Levels::LevelsManager::Instance();
        // The number set in the manager wins; without one, the size of its level mapping is used.
        if (manager) count = manager->maxBaseLevel > 0 ? manager->maxBaseLevel : int(manager->levelMapping.size());
    }
    if (count <= 0) {
        engine::Log::Error("--level-report: the level tables name no base levels");
        return 1;
    }
    std::vector<LevelRow> rows;
    for (int n = 1; n <= count; ++n) {
        LevelRow row;
        row.level = n;
        {
            // The inner blocks end one scratch folder before the next begins, as both set the same
            // global folder.
            ScratchData data(root / ("level-" + std::to_string(n) + "-autopilot"));
            row.autopilot = PlayLevel(assets, n, true, budget, seed, &row.facts);
        }
        {
            // Same level and seed, so only the careful flag differs. The facts are already taken.
            ScratchData data(root / ("level-" + std::to_string(n) + "-walker"));
            row.walker = PlayLevel(assets, n, false, budget, seed);
        }
        rows.push_back(row);
    }
    std::error_code ignored;
    // The error code overload does not throw when removal fails, so the table is still printed.
    std::filesystem::remove_all(root, ignored);
    std::fputs(FormatLevelReport(rows).c_str(), stdout);
    // Flushed first so the table comes out ahead of the error lines when both streams share a
    // terminal.
    std::fflush(stdout);
    for (const LevelRow& r : rows)
        for (const LevelPlay* p : {&r.autopilot, &r.walker})
            if (p->errors > 0)
                std::fprintf(stderr, "level %d (%s): %d error lines, the first: %s\n", r.level,
                             p == &r.autopilot ? "autopilot" : "walker", p->errors, p->firstError.c_str());
    for (const LevelRow& r : rows)
        if (!r.autopilot.Won()) return 2;
    return 0;
}

}  // namespace vantor
