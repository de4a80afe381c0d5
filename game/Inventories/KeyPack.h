#pragma once
// The keys collected by the player. It takes every key item offered to the inventory.
#include "game/Inventories/IItemStore.h"
#include "game/Inventories/PackBase.h"

namespace VantorGame::Inventories {

class KeyPack final : public PackBase, public IItemStore {
public:
    /// Counts the keys of a key item (with the pick-up sound) and takes all of them; 0 for
    /// anything else.
    int32_t AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) override;
};

}  // namespace VantorGame::Inventories
