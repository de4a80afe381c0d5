/*
 * Looks items up by identifier and creates their pickups in the level. The catalogue is an
 * optional map in a per-run holder: GetFromID fills it on the first lookup, later lookups read the
 * same map, and ResetCatalogue empties the optional so that the next lookup loads again. Bad
 * assets are logged and left out, and a failed spawn gives an empty list.
 */
#include "game/Inventories/InventoryItem.h"

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Pickups/Pickup.h"
#include "game/Shared/PerRun.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"

namespace VantorGame::Inventories {
namespace {

using Catalogue = std::optional<std::map<std::string, std::shared_ptr<InventoryItem>>>;

// Built once per run: a new engine loads its items again (from its own assets), so no run
// finds the items of the one before it.
Catalogue& Cache() {
    static Shared::PerRun<Catalogue> itemLookupCache{std::nullopt};
    return itemLookupCache.Get();
}

std::string Describe(const InventoryItem& item) {
    // An empty type name from the database falls back to the base type, so the log text still
    // names a type.
    std::string type = engine::AssetDatabase::Current().TypeNameOf(item);
    return item.name + " (" + (type.empty() ? "VantorGame.Inventories.InventoryItem" : type) + ")";
}

}  // namespace

void InventoryItem::Reflect(engine::Reflector& r) {
    r.Field("itemID", itemID);
    r.Field("displayName", displayName);
    r.Field("description", description);
    r.Field("icon", icon);
    r.Field("pickup", pickup);
    r.Field("stackable", stackable);
    r.Field("price", price);
}

bool InventoryItem::IsValidID(const std::string& id) {
    // Nothing is trimmed: " \t" is blank, but " a" passes and is catalogued with its leading
    // space.
    return id.find_first_not_of(" \t\r\n") != std::string::npos;
}

std::shared_ptr<InventoryItem> InventoryItem::GetFromID(const std::string& itemID) {
    auto& cache = Cache();
    if (!cache) {
        // Engaged before the loop, so the catalogue counts as built even when no item loads, and
        // later lookups do not scan the assets again.
        cache.emplace();
        // Everything below the resource root, in path order, subtypes included.
        for (auto& item : engine::Resources::LoadAll<InventoryItem>("")) {
            if (!IsValidID(item->itemID)) {
                engine::Log::Error(Describe(*item) + " has a blank itemID: it cannot be found or saved");
                continue;
            }
            // The first entry stays: of two items with the same itemID, the one earlier in path
            // order is found and the later one is just logged.
            auto [it, added] = cache->emplace(item->itemID, item);
            if (!added) engine::Log::Error(Describe(*it->second) + " 和 " + Describe(*item) + " ID 重复！");
        }
    }
    auto it = cache->find(itemID);
    return it == cache->end() ? nullptr : it->second;
}

void InventoryItem::ResetCatalogue() { Cache().reset(); }

std::vector<engine::Ref<Pickups::Pickup>> InventoryItem::SpawnPickup(const engine::Vector3& position, int32_t number) {
    if (!pickup) {
        engine::Log::Error("item " + name + " (" + itemID + ") has no pickup template: nothing dropped");
        return {};
    }
    engine::Engine* eng = engine::Engine::Current();
    engine::GameObject* go = pickup->Instantiate(*eng, position, engine::Quaternion(1, 0, 0, 0));
    auto* p = go ? go->GetComponent<Pickups::Pickup>() : nullptr;
    if (!p) {
        // The copy is already in the level when the component turns out to be missing, so it has
        // to be removed here.
        if (go) eng->Destroy(go);
        engine::Log::Error("the pickup template " + pickup->File() + " of item " + name + " has no Pickup at its root");
        return {};
    }
    // Gives null when no shared_ptr owns this item, where shared_from_this would throw.
    p->Setup(weak_from_this().lock(), number);
    return {engine::Ref<Pickups::Pickup>(p)};
}

}  // namespace VantorGame::Inventories
