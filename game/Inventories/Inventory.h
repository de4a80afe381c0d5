#pragma once
// The player's slot inventory. Item stores on the same object (purse, key pack) get first
// pick of every add; what they leave goes into a slot, stacking where the item allows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Inventories/InventorySlotRecord.h"
#include "game/Levels/IPredicateEvaluator.h"
#include "game/Saving/ISaveable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Inventories {

class InventoryItem;

class Inventory final : public engine::Component, public Saving::ISaveable, public Levels::IPredicateEvaluator {
public:
    Inventory() = default;
    explicit Inventory(int32_t size) : inventorySize(size) {}

    int32_t inventorySize = 16;
    /// Made at creation with `inventorySize` empty slots.
    std::vector<InventorySlot> slots;
    /// Raised after every change made by an add or a restore.
    engine::Event<> inventoryUpdated;

    void Awake() override;
    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;

    int32_t GetSize() const { return int32_t(slots.size()); }
    /// Offers the units to the item stores, then puts the rest into the item's stack or the
    /// first empty slot. False (no slot changed) when the inventory is full or `item` is none.
    bool AddToFirstEmptySlot(const std::shared_ptr<InventoryItem>& item, int32_t number);
    /// As AddToFirstEmptySlot, but the rest goes into `slot` unless the item already has a
    /// stack. False when `slot` is out of range or holds another item.
    bool AddItemToSlot(int32_t slot, const std::shared_ptr<InventoryItem>& item, int32_t number);
    /// Whether a slot holds that very asset (false for none).
    bool HasItem(const std::shared_ptr<InventoryItem>& item) const;
    /// The item in a slot, or null (also for an index out of range).
    std::shared_ptr<InventoryItem> GetItemInSlot(int32_t slot) const;
    /// Units in a slot (0 for an index out of range).
    int32_t GetNumberInSlot(int32_t slot) const;
    /// FindStack, else FindEmptySlot.
    int32_t FindSlot(const std::shared_ptr<InventoryItem>& item) const;
    /// Lowest slot holding this stackable item, or -1 (also for items that do not stack).
    int32_t FindStack(const std::shared_ptr<InventoryItem>& item) const;
    /// Lowest empty slot, or -1.
    int32_t FindEmptySlot() const;

    /// An array of InventorySlotRecord, one per slot.
    Saving::SaveValue CaptureState() override;
    void RestoreState(const Saving::SaveValue& state) override;

    /// "HasInventoryItem" [itemID]: whether the catalogue's item is held; other predicates
    /// get no answer.
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>& parameters) override;

private:
    /// Lets the stores take what they want; returns the units left.
    bool AcceptsCount(const InventoryItem& item, int32_t number) const;
    int32_t OfferToStores(const std::shared_ptr<InventoryItem>& item, int32_t number);
    void PutIntoSlot(int32_t index, const std::shared_ptr<InventoryItem>& item, int32_t number);
    void EnsureSlots();
};

}  // namespace VantorGame::Inventories
