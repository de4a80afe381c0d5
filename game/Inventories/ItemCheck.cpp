/*
 * Builds the check that reports blank and repeated item identifiers as load errors at the
 * offending file.
 */
#include "game/Inventories/ItemCheck.h"

#include <map>
#include <memory>

#include "game/Inventories/InventoryItem.h"

namespace VantorGame::Inventories {

engine::AssetCheck MakeItemIdCheck() {
    // Shared ownership keeps the map alive after this function returns and lets copies of the
    // check see the same identifiers.
    auto seen = std::make_shared<std::map<std::string, std::string>>();
    return [seen](engine::Asset& asset, const std::string& file, std::vector<engine::LoadError>& errors) {
        auto* item = dynamic_cast<InventoryItem*>(&asset);
        if (!item) return;
        const std::string field = "itemID";
        if (!InventoryItem::IsValidID(item->itemID)) {
            errors.push_back({file, 0, 0, "", field, "an item needs a non-blank itemID (the save file names items by it)"});
            return;
        }
        // The first file keeps the entry, so a third duplicate is also reported against the first.
        auto [it, added] = seen->emplace(item->itemID, file);
        if (!added) errors.push_back({file, 0, 0, "", field, "itemID '" + item->itemID + "' is also the id of " + it->second});
    };
}

}  // namespace VantorGame::Inventories
