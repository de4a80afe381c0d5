/*
 * Checks the level tables of the LevelsManager components under a root against the build list and
 * appends what it finds to the caller's error list. It mirrors the lookup in
 * LevelsManager::SceneNumberFor, so a change to the mapping rules there must be repeated here.
 */
#include "game/Levels/LevelTablesCheck.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "game/Levels/LevelsManager.h"

namespace VantorGame::Levels {

void CheckLevelTables(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    auto managers = root.GetComponentsInChildren<LevelsManager>(true);
    // Trees without a LevelsManager leave before the build list is read.
    if (managers.empty()) return;
    // The build list of the folder being checked, read the way a run reads it.
    engine::SceneManager buildList(*root.GetEngine(), &engine::AssetDatabase::Current());
    for (LevelsManager* lm : managers) {
        auto fail = [&](const std::string& field, const std::string& message) {
            errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*lm->gameObject()) + "'",
                              "VantorGame.Levels.LevelsManager." + field, message});
        };
        const int64_t mapped = int64_t(lm->levelMapping.size());
        // The upper bound is inclusive because level n uses entry n - 1: with 5 entries, a
        // maxBaseLevel of 5 is still covered by entry 4. A value of 0 sends every level from 1 on
        // to randLevel.
        if (lm->maxBaseLevel < -1 || lm->maxBaseLevel > mapped)
            fail("maxBaseLevel", "must be -1 (no loop) or 0 to the " + std::to_string(mapped) +
                                     " entries of levelMapping, not " + std::to_string(lm->maxBaseLevel));
        if (lm->maxBaseLevel != -1 && lm->randLevel.empty() && lm->maxBaseLevel >= 0)
            fail("randLevel", "is empty, so no level after " + std::to_string(lm->maxBaseLevel) + " has a scene");
        for (size_t i = 0; i < lm->levelMapping.size(); ++i) {
            // Uses the same name builder as the loader, so the name checked is the name loaded.
            std::string scene = LevelsManager::SceneName(lm->levelMapping[i]);
            if (buildList.BuildIndexOf(scene) < 0)
                fail("levelMapping[" + std::to_string(i) + "]",
                     "level " + std::to_string(i + 1) + " loads scene '" + scene + "', which is not in the build list");
        }
        for (size_t i = 0; i < lm->randLevel.size(); ++i) {
            int32_t entry = lm->randLevel[i];
            // Entries are positions counted from 0, unlike level numbers: with 5 mapping entries,
            // 4 is accepted and 5 is reported.
            if (entry < 0 || entry >= mapped)
                fail("randLevel[" + std::to_string(i) + "]", "must be a position in levelMapping (0 to " +
                                                                 std::to_string(mapped - 1) + "), not " +
                                                                 std::to_string(entry));
        }
    }
}

}  // namespace VantorGame::Levels
