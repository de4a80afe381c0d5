#pragma once
// Inventory slots and their saved form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/Saving/SaveValue.h"

namespace VantorGame::Inventories {

class InventoryItem;

/// One slot. It does not keep its item alive: a slot whose item asset is gone is empty.
struct InventorySlot {
    std::weak_ptr<InventoryItem> item;
    int32_t number = 0;

    std::shared_ptr<InventoryItem> Item() const { return item.lock(); }
    bool IsEmpty() const { return item.expired(); }
};

/// The saved form of a slot: no identifier and 0 for an empty slot.
struct InventorySlotRecord {
    static constexpr const char* kTypeName = "VantorGame.Inventories.InventorySlotRecord";

    std::optional<std::string> itemID;
    int32_t number = 0;

    Saving::SaveValue ToSaveValue() const;
    /// Empty when the value is not such a record.
    static std::optional<InventorySlotRecord> FromSaveValue(const Saving::SaveValue& v);
    bool operator==(const InventorySlotRecord&) const = default;
};

}  // namespace VantorGame::Inventories
