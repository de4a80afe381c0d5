/*
 * Spawns item pickups and keeps references to them, so that those still uncollected can be saved
 * and spawned again. Fresh drops and restored records both go through SpawnPickup, which adds to
 * droppedItems; CaptureState prunes that list before turning it into records. DropRecord converts
 * between a pickup's data and its save value and checks the shape when reading. RestoreState does
 * not clear the list, so each call adds its pickups to those already there.
 */
#include "game/Pickups/ItemDropper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Pickups/Pickup.h"

namespace VantorGame::Inventories {

Saving::SaveValue DropRecord::ToSaveValue() const {
    return Saving::SaveValue::Record(kTypeName, {{"itemID", Saving::SaveValue(itemID)},
                                                 {"position", position.ToSaveValue()},
                                                 {"number", Saving::SaveValue(number)}});
}

std::optional<DropRecord> DropRecord::FromSaveValue(const Saving::SaveValue& v) {
    if (!v.Is(Saving::SaveKind::Record) || v.TypeName() != kTypeName) return std::nullopt;
    const Saving::SaveValue* id = v.Field("itemID");
    const Saving::SaveValue* pos = v.Field("position");
    const Saving::SaveValue* num = v.Field("number");
    // The pointers are tested here because the return below dereferences them. The position only
    // has to be present at this point; its own conversion rejects a malformed one.
    if (!id || !id->GetString() || !pos || !num || !num->GetInt()) return std::nullopt;
    auto p = Saving::SerializableVector3::FromSaveValue(*pos);
    if (!p) return std::nullopt;
    return DropRecord{*id->GetString(), *p, *num->GetInt()};
}

void ItemDropper::DropItem(const std::shared_ptr<InventoryItem>& item, int32_t number) {
    SpawnPickup(item, GetDropLocation(), number);
}

// Virtual, so a subclass can move where DropItem places things; restored pickups use their saved
// position instead.
engine::Vector3 ItemDropper::GetDropLocation() { return gameObject()->transform()->position(); }

void ItemDropper::SpawnPickup(const std::shared_ptr<InventoryItem>& item, const engine::Vector3& spawnLocation,
                              int32_t number) {
    if (!item) {
        engine::Log::Error("dropper " + gameObject()->name + ": no item to drop");
        return;
    }
    // The item decides how many pickups it makes, and each one returned is remembered.
    for (auto& p : item->SpawnPickup(spawnLocation, number)) droppedItems.push_back(p);
}

Saving::SaveValue ItemDropper::CaptureState() {
    std::vector<engine::Ref<Pickups::Pickup>> still;
    for (auto& ref : droppedItems) {
        Pickups::Pickup* p = ref.Get();
        // A collected pickup is on its way out even before the frame's end removes it.
        if (p && !p->IsCollected() && !p->gameObject()->IsDestroying()) still.push_back(ref);
    }
    // From here each reference resolves to a live pickup, which is why the loop below uses the
    // pointer without a null check.
    droppedItems = std::move(still);
    Saving::SaveValue::Items records;
    for (auto& ref : droppedItems) {
        Pickups::Pickup* p = ref.Get();
        DropRecord r;
        // A pickup may hold no item; its record then carries an empty ID.
        r.itemID = p->GetItem() ? p->GetItem()->GetItemID() : std::string();
        r.position = Saving::SerializableVector3(p->gameObject()->transform()->position());
        r.number = p->GetNumber();
        records.push_back(r.ToSaveValue());
    }
    return Saving::SaveValue::Array(std::move(records));
}

void ItemDropper::RestoreState(const Saving::SaveValue& state) {
    if (!state.IsSequence()) {
        engine::Log::Error("dropper " + gameObject()->name + ": saved state is a " +
                           Saving::KindName(state.kind()) + ", not an array of drop records; nothing restored");
        return;
    }
    size_t index = 0;
    for (const Saving::SaveValue& v : state.Elements()) {
        auto record = DropRecord::FromSaveValue(v);
        if (!record) {
            engine::Log::Error("dropper " + gameObject()->name + ": saved entry " + std::to_string(index) +
                               " is not a drop record; skipped");
        } else if (auto item = InventoryItem::GetFromID(record->itemID)) {
            SpawnPickup(item, record->position.ToVector(), record->number);
        } else {
            engine::Log::Error("dropper " + gameObject()->name + ": saved item " + record->itemID +
                               " is not in the catalogue; skipped");
        }
        // Skipped entries count too, so the number logged is the zero-based place in the saved
        // array: a bad third entry is reported as 2.
        ++index;
    }
}

}  // namespace VantorGame::Inventories
