/*
 * Turns a slot record into a typed save value and back, refusing on the way in a value of another
 * shape.
 */
#include "game/Inventories/InventorySlotRecord.h"

namespace VantorGame::Inventories {

using Saving::SaveKind;
using Saving::SaveValue;

SaveValue InventorySlotRecord::ToSaveValue() const {
    return SaveValue::Record(kTypeName, {{"itemID", itemID ? SaveValue(*itemID) : SaveValue()}, {"number", number}});
}

std::optional<InventorySlotRecord> InventorySlotRecord::FromSaveValue(const SaveValue& v) {
    if (!v.Is(SaveKind::Record) || v.TypeName() != kTypeName) return std::nullopt;
    const SaveValue* id = v.Field("itemID");
    const SaveValue* number = v.Field("number");
    // Both keys must be there: an empty slot is written with itemID present but none, so a missing
    // key marks a malformed record, not an empty slot.
    if (!id || !number || !number->GetInt()) return std::nullopt;
    InventorySlotRecord out;
    if (const std::string* s = id->GetString()) out.itemID = *s;
    else if (!id->IsNone()) return std::nullopt;
    out.number = *number->GetInt();
    return out;
}

}  // namespace VantorGame::Inventories
