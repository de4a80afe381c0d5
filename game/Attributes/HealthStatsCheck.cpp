/*
 * Walks a built object tree and appends a LoadError for each BaseStats that cannot supply hit
 * points to the Health on the same object. The tests go from the table to the class row to the
 * Health levels, because each one needs the one before it, so an object gets at most one error
 * about its progression. The starting level is tested separately and can add a second.
 */
#include "game/Attributes/HealthStatsCheck.h"

#include "engine/data/DataFiles.h"
#include "game/Attributes/Health.h"
#include "game/Stats/BaseStats.h"

namespace VantorGame::Attributes {

void CheckStatRows(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    for (Stats::BaseStats* stats : root.GetComponentsInChildren<Stats::BaseStats>(true)) {
        engine::GameObject& go = *stats->gameObject();
        if (!go.GetComponent<Health>()) continue;
        auto fail = [&](const std::string& field, const std::string& message) {
            errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(go) + "'",
                              "VantorGame.Stats.BaseStats." + field, message});
        };
        if (stats->startingLevel < 1) fail("startingLevel", "levels start at 1, not " + std::to_string(stats->startingLevel));
        if (!stats->progression) {
            fail("progression", "no progression table: the object's hit points have nowhere to come from");
            continue;
        }
        const std::string table = "'" + stats->progression->path + "'";
        // GetLevels is asked only once the row is known to exist, which keeps "no row" and "row
        // without Health levels" as separate messages.
        if (!stats->progression->HasRow(stats->characterClass))
            fail("characterClass", "progression " + table + " has no row for " + Stats::ClassName(stats->characterClass));
        else if (stats->progression->GetLevels(Stats::Stat::Health, stats->characterClass) == 0)
            fail("characterClass", "progression " + table + " lists no Health levels for " +
                                       Stats::ClassName(stats->characterClass) + ": the object would be dead from the start");
    }
}

}  // namespace VantorGame::Attributes
