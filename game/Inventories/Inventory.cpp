/*
 * Holds a row of item slots, fills them, and saves and restores them by position. Both add methods
 * follow the same path: the count is checked, the item stores on the same object take their share,
 * and the rest goes into one slot through PutIntoSlot, which raises inventoryUpdated. Items are
 * compared by pointer, so a lookup matches only the same item object. Evaluate answers conditions
 * about what is held.
 */
#include "game/Inventories/Inventory.h"

#include "game/Inventories/IItemStore.h"
#include "game/Inventories/InventoryItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Inventories {

using Saving::SaveKind;
using Saving::SaveValue;

void Inventory::Awake() { EnsureSlots(); }

// Called from Awake and again before saving and restoring, so the slots exist even if one of those
// comes first. Slots already created are left alone, so a later change of inventorySize does not
// resize them.
void Inventory::EnsureSlots() {
    if (slots.empty() && inventorySize > 0) slots.assign(size_t(inventorySize), InventorySlot{});
}

void Inventory::Reflect(engine::Reflector& r) {
    r.Field("inventorySize", inventorySize);
    r.Field("inventoryUpdated", inventoryUpdated);
}

bool Inventory::AcceptsCount(const InventoryItem& item, int32_t number) const {
    // Stores are offered only what is left to place: a negative count offered to the purse
    // would take money away, and an offer of nothing changes nothing.
    if (number >= 0) return true;
    engine::Log::Error("Inventory on '" + name() + "': cannot add " + std::to_string(number) + " of item '" +
                       item.itemID + "'");
    return false;
}

int32_t Inventory::OfferToStores(const std::shared_ptr<InventoryItem>& item, int32_t number) {
    if (!gameObject()) return number;
    // Each store is offered only what the ones before it left: of 10 units, a first store taking 4
    // leaves 6 for the second. The result is what still needs a slot.
    for (IItemStore* store : gameObject()->GetComponents<IItemStore>()) {
        if (number <= 0) break;
        number -= store->AddItems(item, number);
    }
    return number;
}

void Inventory::PutIntoSlot(int32_t index, const std::shared_ptr<InventoryItem>& item, int32_t number) {
    InventorySlot& slot = slots[size_t(index)];
    // An empty slot may still carry the count of an item that went away; the new item
    // must not inherit it.
    if (slot.IsEmpty()) slot.number = 0;
    slot.item = item;
    slot.number += number;
    inventoryUpdated.Invoke();
}

bool Inventory::AddToFirstEmptySlot(const std::shared_ptr<InventoryItem>& item, int32_t number) {
    if (!item || !AcceptsCount(*item, number)) return false;
    int32_t remaining = OfferToStores(item, number);
    // Nothing left to place counts as success. Adding zero units also ends here, with no slot
    // changed and no event raised.
    if (remaining <= 0) return true;
    int32_t index = FindSlot(item);
    // False means the remainder found no slot. Units the stores accepted stay with them.
    if (index < 0) return false;
    PutIntoSlot(index, item, remaining);
    return true;
}

bool Inventory::AddItemToSlot(int32_t slot, const std::shared_ptr<InventoryItem>& item, int32_t number) {
    if (!item || !AcceptsCount(*item, number)) return false;
    int32_t remaining = OfferToStores(item, number);
    if (remaining <= 0) return true;
    // An existing stack wins over the requested slot: with the item stacked in slot 2, a request
    // for slot 5 adds to slot 2. The requested index is therefore checked only when there is no
    // stack.
    int32_t index = FindStack(item);
    if (index < 0) {
        if (slot < 0 || slot >= GetSize()) return false;
        std::shared_ptr<InventoryItem> held = slots[size_t(slot)].Item();
        if (held && held != item) return false;  // would throw the other item away
        index = slot;
    }
    PutIntoSlot(index, item, remaining);
    return true;
}

bool Inventory::HasItem(const std::shared_ptr<InventoryItem>& item) const {
    if (!item) return false;
    for (const InventorySlot& s : slots)
        if (s.Item() == item) return true;
    return false;
}

std::shared_ptr<InventoryItem> Inventory::GetItemInSlot(int32_t slot) const {
    if (slot < 0 || slot >= GetSize()) return nullptr;
    return slots[size_t(slot)].Item();
}

int32_t Inventory::GetNumberInSlot(int32_t slot) const {
    if (slot < 0 || slot >= GetSize()) return 0;
    return slots[size_t(slot)].number;
}

int32_t Inventory::FindSlot(const std::shared_ptr<InventoryItem>& item) const {
    int32_t stack = FindStack(item);
    // An item that does not stack gets -1 from FindStack, so it takes an empty slot even when the
    // same item is already held.
    return stack != -1 ? stack : FindEmptySlot();
}

int32_t Inventory::FindStack(const std::shared_ptr<InventoryItem>& item) const {
    if (!item || !item->IsStackable()) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Item() == item) return int32_t(i);
    return -1;
}

int32_t Inventory::FindEmptySlot() const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].IsEmpty()) return int32_t(i);
    return -1;
}

SaveValue Inventory::CaptureState() {
    EnsureSlots();
    SaveValue::Items records;
    records.reserve(slots.size());
    for (const InventorySlot& s : slots) {
        InventorySlotRecord record;
        if (auto item = s.Item()) {
            record.itemID = item->GetItemID();
            record.number = s.number;
        }
        // Empty slots are written too, because a record's position in the array is its slot index.
        records.push_back(record.ToSaveValue());
    }
    return SaveValue::Array(std::move(records));
}

void Inventory::RestoreState(const SaveValue& state) {
    if (!state.Is(SaveKind::Array)) {
        engine::Log::Error("Inventory on '" + (gameObject() ? gameObject()->name : std::string()) +
                           "': saved state is a " + Saving::KindName(state.kind()) +
                           ", not an array of slot records; slots kept");
        return;
    }
    EnsureSlots();
    const auto& records = state.Elements();
    for (size_t i = 0; i < slots.size(); ++i) {
        InventorySlot& slot = slots[i];
        // Cleared first, so a missing or unreadable record leaves the slot empty instead of
        // keeping what it held. Records beyond the last slot are ignored.
        slot = InventorySlot{};
        if (i >= records.size()) continue;  // a shorter save leaves the extra slots empty
        std::optional<InventorySlotRecord> record = InventorySlotRecord::FromSaveValue(records[i]);
        if (!record) continue;
        if (record->itemID) slot.item = InventoryItem::GetFromID(*record->itemID);
        // The count is restored even when the identifier yields no item; PutIntoSlot resets it
        // when something new goes into the slot.
        slot.number = record->number;
    }
    inventoryUpdated.Invoke();
}

std::optional<bool> Inventory::Evaluate(const std::string& predicate, const std::vector<std::string>& parameters) {
    // No value means the question is not one this component answers, which differs from a plain
    // false.
    if (predicate != "HasInventoryItem") return std::nullopt;
    if (parameters.empty()) return false;
    return HasItem(InventoryItem::GetFromID(parameters[0]));
}

}  // namespace VantorGame::Inventories
