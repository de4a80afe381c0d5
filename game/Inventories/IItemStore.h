#pragma once
// A component beside the inventory that takes some kinds of item before they reach the
// slots (the purse takes money, the key pack keys).
#include <cstdint>
#include <memory>

namespace VantorGame::Inventories {

class InventoryItem;

class IItemStore {
public:
    virtual ~IItemStore() = default;
    /// How many of `number` units of `item` the store took (0 for kinds it does not take).
    virtual int32_t AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) = 0;
};

}  // namespace VantorGame::Inventories
