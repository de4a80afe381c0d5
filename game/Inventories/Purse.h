#pragma once
// The player's money balance. It takes every currency item offered to the inventory and
// turns it into money at the item's price.
#include "game/Inventories/IItemStore.h"
#include "game/Inventories/PackBase.h"

namespace VantorGame::Inventories {

class Purse final : public PackBase, public IItemStore {
public:
    /// Adds price × number for a currency item and takes all of it; 0 for anything else.
    int32_t AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) override;
};

}  // namespace VantorGame::Inventories
