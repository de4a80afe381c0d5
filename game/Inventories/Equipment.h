#pragma once
// What a character has equipped, one item per location. The player's equipment saves
// only what the inventory holds, so defaults equipped at start are not written.
#include <map>
#include <memory>

#include "game/Inventories/EquipLocation.h"
#include "game/Saving/ISaveable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Inventories {

class EquipableItem;
class Inventory;

class Equipment final : public engine::Component, public Saving::ISaveable {
public:
    std::map<EquipLocation, std::shared_ptr<EquipableItem>> equippedItems;
    /// Raised after AddItem and after a restore.
    engine::Event<> equipmentUpdated;
    /// The inventory on the same object, found at creation; may be none.
    engine::Ref<Inventory> inventory;

    void Awake() override;
    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;

    /// Puts `item` at `slot` (replacing what was there; none empties the location) and
    /// raises equipmentUpdated. Neither the allowed location nor the condition is checked.
    void AddItem(EquipLocation slot, const std::shared_ptr<EquipableItem>& item);
    /// The item at a location, or null.
    std::shared_ptr<EquipableItem> GetItemInSlot(EquipLocation equipLocation) const;

    /// An enum map EquipLocation -> item identifier.
    Saving::SaveValue CaptureState() override;
    void RestoreState(const Saving::SaveValue& state) override;
};

}  // namespace VantorGame::Inventories
