/*
 * Proves that asset validation notices when a shipped state graph no longer fits the controller
 * that drives it. Each case renames one state, trigger or entry state in a temporary copy of the
 * assets, validates, and looks for an error that names the right place. The file is then restored,
 * so every case starts from intact graphs, and the last check shows that the copy passes without
 * the edits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameWorld.h"
#include "TempFolder.h"
#include "engine/data/DataFiles.h"
#include "game/VantorGame.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped assets, copied so each case can break one authored graph.
class ShippedGraphs : public ::testing::Test {
protected:
    ShippedGraphs() { fs::copy(fs::path(VANTOR_SOURCE_DIR) / "assets", folder.path, fs::copy_options::recursive); }

    // Replaces every `from` in one file; fails the test if there is none.
    void Rename(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(folder.path / file);
        size_t count = 0;
        // The search resumes behind the inserted text. Replacing "a" with "aa" would otherwise
        // find its own output again and never end.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
            ++count;
        }
        // A failed assert leaves this helper before the write, so the file stays as it was, but
        // the calling test carries on.
        ASSERT_GT(count, 0u) << from << " not in " << file;
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before Validate reads it.
        std::ofstream(folder.path / file) << text;
    }

    // A new world for each call makes the assets load from the files as they are now, not from an
    // earlier case.
    engine::ValidationReport Validate() {
        engine::testing::GameWorld game(&VantorGame::RegisterAll, folder.path.string());
        return engine::ValidateAssets(game.assets());
    }

    engine::testing::TempFolder folder;
};

TEST_F(ShippedGraphs, AGraphMissingWhatItsControllerReliesOnFailsNamingFileObjectAndId) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* object;      // the object named in the error
        const char* component;   // the controller whose contract is broken
        const char* id;          // the id the error quotes
    };
    // The search texts include the JSON quotes, so a longer name that merely contains the word is
    // left alone. A state's name changes wherever the file quotes it, in the state list and
    // transitions alike, so the graph still agrees with itself and only the controller's contract
    // breaks.
    const Case cases[] = {
        {"prefabs/Player.json", "\"移动\"", "\"行走\"", "object 'Player'", "VantorGame.Control.PlayerController", "\"移动\""},
        {"prefabs/Player.json", "\"trigger\": \"Catched\"", "\"trigger\": \"Caught\"", "object 'Player'",
         "VantorGame.Control.PlayerController", "\"Catched\""},
        {"prefabs/Player.json", "\"entryState\": \"初始化\"", "\"entryState\": \"停止\"", "object 'Player'",
         "VantorGame.Control.PlayerController", "\"初始化\""},
        {"prefabs/Soldier.json", "\"死亡\"", "\"阵亡\"", "object 'Soldier'", "VantorGame.Control.EnemyController",
         "\"死亡\""},
        {"prefabs/Robot.json", "\"侦察\"", "\"巡逻\"", "object 'Robot'", "VantorGame.Control.RobotController",
         "\"侦察\""},
        {"prefabs/GameFlow.json", "\"游戏胜利\"", "\"胜利\"", "object 'GameManager'", "VantorGame.Managers.GameManager",
         "\"游戏胜利\""},
        {"prefabs/GameFlow.json", "\"trigger\": \"GameFail\"", "\"trigger\": \"Fail\"", "object 'GameManager'",
         "VantorGame.Managers.GameManager", "\"GameFail\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.from + " -> " + c.to);
        const std::string original = Read(folder.path / c.file);
        Rename(c.file, c.from, c.to);
        engine::ValidationReport report = Validate();
        bool named = false;
        // One single error must match in file, object, component and id. Further errors caused by
        // the same edit are allowed.
        for (const engine::LoadError& e : report.errors)
            named = named || (e.file == c.file && e.object.starts_with(c.object) && e.field == c.component &&
                              e.message.find(c.id) != std::string::npos);
        EXPECT_TRUE(named) << engine::ToString(report.errors);
        // Writes back the text read before the rename; without it the breaks would pile up and the
        // final clean check would fail.
        std::ofstream(folder.path / c.file) << original;
    }
    EXPECT_TRUE(Validate().Clean()) << "restored, the shipped graphs pass";
}

}  // namespace
