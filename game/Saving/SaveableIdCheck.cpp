/*
 * Builds a check that walks one object tree per call and reports each SaveableEntity whose
 * identifier is empty or already recorded for the same file.
 */
#include "game/Saving/SaveableIdCheck.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/Saving/SaveableEntity.h"

namespace VantorGame::Saving {

engine::ObjectCheck MakeSaveableIdCheck() {
    // file -> identifier -> path of the object that holds it
    auto seen = std::make_shared<std::map<std::string, std::map<std::string, std::string>>>();
    // The lambda holds the map by shared pointer, so its copies all add to one record. With a map
    // held by value, a copy would miss duplicates seen by another.
    return [seen](engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
        for (SaveableEntity* e : root.GetComponentsInChildren<SaveableEntity>(true)) {
            const std::string where = engine::ObjectPath(*e->gameObject());
            const std::string field = "VantorGame.Saving.SaveableEntity.uniqueIdentifier";
            if (e->uniqueIdentifier.empty()) {
                errors.push_back({file, 0, 0, "object '" + where + "'", field,
                                  "a saveable entity needs an identifier (its key in the save file)"});
                continue;
            }
            // emplace leaves an existing entry alone, so the first holder stays on record: with
            // "door" on three objects, the second and the third are each reported against the
            // first.
            auto [it, added] = (*seen)[file].emplace(e->uniqueIdentifier, where);
            if (!added)
                errors.push_back({file, 0, 0, "object '" + where + "'", field,
                                  "identifier '" + e->uniqueIdentifier + "' is also held by '" + it->second +
                                      "': the two would share one save entry"});
        }
    };
}

}  // namespace VantorGame::Saving
