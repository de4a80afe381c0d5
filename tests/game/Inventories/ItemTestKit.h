/*
 * Lets a test write item files and then get them back as loaded items, through the same database
 * and catalogue the game code uses. Tests write their files after construction and look items up
 * by identifier, not by file name. The current database and the catalogue are shared beyond this
 * object, so the destructor clears the catalogue.
 */
#pragma once
// A scratch assets folder holding item files written by the test, with an asset database
// over it made current and the item catalogue rebuilt from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/Inventories/InventoryItem.h"
#include "game/VantorGame.h"
#include "TempFolder.h"
#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"

namespace itemtest {

class ItemAssets {
public:
    // The types are registered before the database is given the registries. The catalogue is reset
    // last, so that lookups start from this folder and not from items of an earlier test.
    ItemAssets() : root(folder.path.string()) {
        std::filesystem::create_directories(root + "/Resources");
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(root, &components, &assetTypes);
        db->MakeCurrent();
        VantorGame::Inventories::InventoryItem::ResetCatalogue();
    }
    ~ItemAssets() {
        // Cleared while the database still exists, so the catalogue does not go on holding its
        // items after it is gone.
        VantorGame::Inventories::InventoryItem::ResetCatalogue();
        db.reset();
    }

    /// Writes `json` to <root>/<relative>.json.
    void Write(const std::string& relative, const std::string& json) {
        std::filesystem::path file = std::filesystem::path(root) / (relative + ".json");
        // Opening the stream creates the file but not the folders above it.
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the method returns.
        std::ofstream(file) << json;
    }
    /// An item file below Resources/Items.
    void Item(const std::string& fileName, const std::string& type, const std::string& itemID,
              const std::string& extra = "") {
        // The texts go in unescaped, and `extra` must be ready-made JSON members without a leading
        // comma. The type "InventoryItem" with the id "gem" gives {"type":
        // "VantorGame.Inventories.InventoryItem", "itemID": "gem"}.
        Write("Resources/Items/" + fileName, R"({"type": "VantorGame.Inventories.)" + type + R"(", "itemID": ")" +
                                                 itemID + "\"" + (extra.empty() ? "" : ", " + extra) + "}");
    }
    template <class T = VantorGame::Inventories::InventoryItem>
    std::shared_ptr<T> Get(const std::string& itemID) {
        // Gives null when the item found is not a T.
        return std::dynamic_pointer_cast<T>(VantorGame::Inventories::InventoryItem::GetFromID(itemID));
    }

    // Order matters: the root is read from the folder, and the database is given pointers to both
    // registries. Being declared later, it is also destroyed before them.
    engine::testing::TempFolder folder;
    std::string root;
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> db;
};

}  // namespace itemtest
