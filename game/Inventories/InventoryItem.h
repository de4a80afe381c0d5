#pragma once
// An item asset: anything the player can own (weapons, skin suits, money, keys). Items are
// found by their text identifier through a catalogue built once from every item asset
// below Resources.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace VantorGame::Pickups {
class Pickup;
}

namespace VantorGame::Inventories {

class InventoryItem : public engine::Asset, public std::enable_shared_from_this<InventoryItem> {
public:
    /// Unique over all item assets; the save file refers to items only by it.
    std::string itemID;
    std::string displayName;
    std::string description;
    std::shared_ptr<engine::Sprite> icon;
    /// What appears in the level when the item is dropped (a Pickup template).
    std::shared_ptr<engine::Prefab> pickup;
    bool stackable = false;
    /// For a currency item: the money value of one unit.
    float price = 0;

    void Reflect(engine::Reflector& r) override;

    /// Whether `id` can name an item: not empty and not only spaces.
    static bool IsValidID(const std::string& id);
    /// The item asset with this identifier, or null (always for a blank one). The first
    /// call of a run (of an engine) builds the catalogue, leaving out items with blank
    /// identifiers.
    static std::shared_ptr<InventoryItem> GetFromID(const std::string& itemID);
    /// Forgets the catalogue so the next lookup builds it again from the current
    /// assets (a new assets folder; tests).
    static void ResetCatalogue();

    /// One copy of the `pickup` template at `position`, set up with this item and `number`;
    /// empty (error logged) when the item has no pickup template or it does not build.
    std::vector<engine::Ref<Pickups::Pickup>> SpawnPickup(const engine::Vector3& position, int32_t number);

    const std::shared_ptr<engine::Sprite>& GetIcon() const { return icon; }
    const std::string& GetItemID() const { return itemID; }
    float GetPrice() const { return price; }
    bool IsStackable() const { return stackable; }
    const std::string& GetDisplayName() const { return displayName; }
};

/// Money: absorbed by the purse, never held in slots.
class CurrencyItem : public InventoryItem {};

/// A key: absorbed by the key pack, never held in slots.
class KeyItem : public InventoryItem {};

}  // namespace VantorGame::Inventories
