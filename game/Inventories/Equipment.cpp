/*
 * Keeps one equipped item per location and turns that map into save data and back. AddItem and a
 * successful RestoreState raise equipmentUpdated once the map has changed. Saving consults the
 * inventory found in Awake, while restoring looks items up by identifier and so does not depend on
 * the inventory being restored first.
 */
#include "game/Inventories/Equipment.h"

#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Inventories {

using Saving::SaveKind;
using Saving::SaveValue;

void Equipment::Awake() { inventory.Reset(GetComponent<Inventory>()); }

void Equipment::Reflect(engine::Reflector& r) { r.Field("equipmentUpdated", equipmentUpdated); }

void Equipment::AddItem(EquipLocation slot, const std::shared_ptr<EquipableItem>& item) {
    // A location is absent or holds an item: none must not linger as a null entry,
    // which saving would have to dereference.
    if (item) equippedItems[slot] = item;
    else equippedItems.erase(slot);
    equipmentUpdated.Invoke();
}

std::shared_ptr<EquipableItem> Equipment::GetItemInSlot(EquipLocation equipLocation) const {
    auto it = equippedItems.find(equipLocation);
    return it == equippedItems.end() ? nullptr : it->second;
}

SaveValue Equipment::CaptureState() {
    SaveValue state = SaveValue::EnumMap(kEquipLocationTypeName);
    Inventory* inv = inventory.Get();
    for (auto& [location, item] : equippedItems) {
        if (!item) continue;
        // With no inventory beside it everything equipped is saved. With one, a weapon it holds is
        // written and a default suit it does not hold is left out.
        if (!inv || inv->HasItem(item)) state.Set(int32_t(location), item->GetItemID());
    }
    return state;
}

void Equipment::RestoreState(const SaveValue& state) {
    // Checked before anything is cleared: a state of the wrong kind leaves the equipment as it was
    // and raises no event.
    if (!state.Is(SaveKind::EnumMap) || state.TypeName() != kEquipLocationTypeName) {
        engine::Log::Error("Equipment on '" + (gameObject() ? gameObject()->name : std::string()) +
                           "': saved state is not a map by equip location; equipment kept");
        return;
    }
    equippedItems.clear();
    for (auto& [location, value] : state.EnumMapEntries()) {
        const std::string* id = value.GetString();
        if (!id) continue;
        auto item = std::dynamic_pointer_cast<EquipableItem>(InventoryItem::GetFromID(*id));
        // An identifier that yields no item, or one that is not equipable, leaves its location
        // empty.
        if (item) equippedItems[EquipLocation(location)] = item;
    }
    equipmentUpdated.Invoke();
}

}  // namespace VantorGame::Inventories
