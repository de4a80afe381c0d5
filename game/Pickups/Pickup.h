#pragma once
// An item lying in the level. It goes into the player's inventory when collected; a full
// inventory leaves it where it is. The spy touching its trigger collects it, or, when the
// pickup carries a (disabled) collect burst, starts the burst, which collects it once its
// coins have flown into the spy.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace VantorGame::Inventories {
class Inventory;
class InventoryItem;
}  // namespace VantorGame::Inventories

namespace VantorGame::Pickups {

class Pickup final : public engine::Component {
public:
    std::shared_ptr<Inventories::InventoryItem> item;
    int32_t number = 1;
    /// The inventory of the object tagged "Player", found at creation (and again when
    /// the player turns up later).
    engine::Ref<Inventories::Inventory> inventory;
    /// Raised once when the item has gone into the inventory (a key's pickup can unlock
    /// a door through it in scene data).
    engine::Event<> onPickedUp;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(engine::Component* other) override;

    /// `number` is kept only for stackable items; anything else is one unit.
    void Setup(std::shared_ptr<Inventories::InventoryItem> item, int32_t number);
    const std::shared_ptr<Inventories::InventoryItem>& GetItem() const { return item; }
    int32_t GetNumber() const { return number; }
    /// Into the inventory; on success the pickup's object is destroyed. False (the pickup
    /// stays) when the inventory is full or missing, or it was already collected.
    bool PickupItem();
    bool IsCollected() const { return collected; }
    /// PickupItem for data-bound events (which take no result).
    void CollectFromEvent() { PickupItem(); }

private:
    Inventories::Inventory* FindInventory();
    bool collected = false;
};

}  // namespace VantorGame::Pickups
