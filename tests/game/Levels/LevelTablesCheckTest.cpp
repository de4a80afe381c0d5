// Validation of the level tables: every level number must reach a scene in the build list.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/Levels/LevelTablesCheck.h"
#include "game/Levels/LevelsManager.h"
#include "game/VantorGame.h"

namespace VantorGame::Levels {
namespace {

// Each case breaks one part of the tables. Positions count from 0 and levels from 1, so
// levelMapping[1] serves level 2. An empty randLevel is accepted with maxBaseLevel -1, where there
// is no loop, but not with 2, where all levels past the second need it.
TEST(LevelTablesCheck, TablesThatPointNowhereAreNamed) {
    engine::testing::GameWorld g{RegisterAll};
    // Only scenes 1 and 2 are in the build list, so a mapping to 7 leads nowhere.
    g.WriteBuildList({LevelsManager::SceneName(1), LevelsManager::SceneName(2)});
    struct Case {
        int32_t maxBaseLevel;
        std::vector<int32_t> mapping, loop;
        std::vector<std::string> errors;  // fragments, one error each
    } cases[] = {
        {2, {1, 2}, {0, 1}, {}},
        {-1, {1, 2}, {}, {}},
        {2, {1, 7}, {0}, {"levelMapping[1]: level 2 loads scene 'Vantor-Game-Level 7', which is not in the build list"}},
        {2, {1, 2}, {0, 2, -1}, {"randLevel[1]: must be a position in levelMapping (0 to 1), not 2", "randLevel[2]"}},
        {-5, {1, 2}, {0}, {"maxBaseLevel: must be -1 (no loop) or 0 to the 2 entries of levelMapping, not -5"}},
        {3, {1, 2}, {0}, {"maxBaseLevel: must be -1"}},
        {2, {1, 2}, {}, {"randLevel: is empty, so no level after 2 has a scene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxBaseLevel) + " / " + std::to_string(c.mapping.size()));
        engine::GameObject* root = g->CreateGameObject("Persistent");
        auto* lm = root->AddComponent<LevelsManager>();
        lm->maxBaseLevel = c.maxBaseLevel;
        lm->levelMapping = c.mapping;
        lm->randLevel = c.loop;
        std::vector<engine::LoadError> errors;
        CheckLevelTables(*root, "prefabs/PersistentObjects.json", errors);
        // The count must match before the texts are compared in order, so an extra error fails the
        // case as surely as a missing one, and the indexing below stays in range.
        ASSERT_EQ(errors.size(), c.errors.size()) << engine::ToString(errors);
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].ToString().find(c.errors[i]), std::string::npos) << errors[i].ToString();
            EXPECT_NE(errors[i].ToString().find("prefabs/PersistentObjects.json: object 'Persistent'"),
                      std::string::npos);
        }
        // Removed at once, so the next case's LevelsManager is not a second copy beside this one;
        // a second copy destroys itself.
        g->DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace VantorGame::Levels
