/*
 * Gives save tests a running world plus helpers that work on both sides of the save system. Tests
 * build objects with Entity, save through system and inspect the result with Read or SaveFiles, or
 * plant files with WriteSlot and WriteBytes and then load them. The three raw pointers are set
 * once in the constructor and refer to components on an object made in gw, so they must not be
 * used after the SaveWorld is gone. Item assets have to be on disk before the item catalogue is
 * reset and used.
 */
#pragma once
// A game world over a scratch assets folder with a data folder of its own, a coin and a
// gem item (both with a pickup template), and the persistent object of the scene flow
// (level progression, save system, wrapper) built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "GameWorld.h"
#include "TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "game/Core/PeristentObjectSpawner.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Saving/SaveCodec.h"
#include "game/Saving/SaveableEntity.h"
#include "game/Saving/SavingSystem.h"
#include "game/VantorGame.h"

namespace savetest {

constexpr const char* kCoinId = "coin-id";
constexpr const char* kGemId = "gem-id";

struct SaveWorld {
    engine::testing::GameWorld gw{VantorGame::RegisterAll};
    VantorGame::Levels::LevelsManager* levels = nullptr;
    VantorGame::Saving::SavingSystem* system = nullptr;
    VantorGame::Levels::SavingWrapper* wrapper = nullptr;

    SaveWorld() {
        // The flag is static and outlives a world, so each new world starts by clearing what an
        // earlier test may have left set.
        VantorGame::Core::PeristentObjectSpawner::hasSpawned = false;
        gw.WriteAsset("prefabs/TestPickup.json",
                      R"({"type": "Prefab", "root": {"name": "Pickup", "components": [
                           {"type": "VantorGame.Pickups.Pickup"},
                           {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}})");
        // The id is spliced in from the constant, so the asset and the tests that look it up
        // cannot drift apart. The coin is stackable and the gem is not, which gives tests one item
        // of each sort.
        gw.WriteAsset("Resources/Items/Coin.json",
                      std::string(R"({"type": "VantorGame.Inventories.CurrencyItem", "itemID": ")") + kCoinId +
                          R"(", "stackable": true, "price": 2, "pickup": {"prefab": "prefabs/TestPickup"}})");
        gw.WriteAsset("Resources/Items/Gem.json",
                      std::string(R"({"type": "VantorGame.Inventories.InventoryItem", "itemID": ")") + kGemId +
                          R"(", "stackable": false, "pickup": {"prefab": "prefabs/TestPickup"}})");
        // The catalogue is shared by the whole process. Resetting it after the assets are written
        // keeps items of an earlier world from answering lookups in this one.
        VantorGame::Inventories::InventoryItem::ResetCatalogue();
        auto* go = gw->CreateGameObject("PersistentObjects");
        levels = go->AddComponent<VantorGame::Levels::LevelsManager>();
        system = go->AddComponent<VantorGame::Saving::SavingSystem>();
        wrapper = go->AddComponent<VantorGame::Levels::SavingWrapper>();
        gw->MarkPersistent(go);
    }
    // The body runs before gw is destroyed, so the catalogue is reset while the world still
    // exists.
    ~SaveWorld() { VantorGame::Inventories::InventoryItem::ResetCatalogue(); }

    std::shared_ptr<VantorGame::Inventories::InventoryItem> Item(const std::string& id) {
        return VantorGame::Inventories::InventoryItem::GetFromID(id);
    }
    /// An object with a SaveableEntity, ready for saveable components.
    engine::GameObject* Entity(const std::string& name, const std::string& id, bool autoGen = true) {
        // With autoGen true the save key gets a level suffix, and with false the id itself is the
        // key.
        auto* go = gw->CreateGameObject(name);
        auto* e = go->AddComponent<VantorGame::Saving::SaveableEntity>();
        e->uniqueIdentifier = id;
        e->autoGenUID = autoGen;
        return go;
    }
    // Takes the full file name, extension included, while Read and WriteSlot take a slot name and
    // add ".sav" themselves.
    std::filesystem::path File(const std::string& name) const { return gw.DataFolder() / name; }
    /// The slot file decoded (must decode to a map).
    VantorGame::Saving::SaveValue Read(const std::string& slot) {
        // A file that cannot be opened leaves the text empty, so the failure shows up at the
        // decode check below.
        std::ifstream in(File(slot + ".sav"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto r = VantorGame::Saving::DecodeSave(bytes.str());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(r.ok()) << slot << ": " << (r.ok() ? "" : r.error->ToString());
        return r.value;
    }
    void WriteBytes(const std::string& name, const std::string& bytes) {
        // The data folder may not exist before the first save. The temporary stream below closes
        // at the end of its statement, so the bytes are written out before the call returns.
        std::filesystem::create_directories(gw.DataFolder());
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    void WriteSlot(const std::string& slot, const VantorGame::Saving::SaveValue& state) {
        // Writes the file directly instead of going through SavingSystem, so an existing slot is
        // overwritten without a backup.
        WriteBytes(slot + ".sav", VantorGame::Saving::EncodeSave(state).value());
    }
    /// File names in the data folder.
    std::set<std::string> Files() const {
        std::set<std::string> out;
        // With an error code, a missing folder gives an empty set instead of an exception.
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(gw.DataFolder(), ec)) out.insert(e.path().filename().string());
        return out;
    }
    std::set<std::string> SaveFiles() const {
        std::set<std::string> out;
        // Matches ".sav" anywhere in the name, so "sav_1.sav.bak" and "sav_1.sav.corrupt" are
        // included along with the slots.
        for (auto& f : Files())
            if (f.find(".sav") != std::string::npos) out.insert(f);
        return out;
    }
};

}  // namespace savetest
