/*
 * Converts currency into balance and claims every unit: 3 units at price 2.5 add 7.5.
 */
#include "game/Inventories/Purse.h"

#include "game/Inventories/InventoryItem.h"

namespace VantorGame::Inventories {

int32_t Purse::AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) {
    if (!std::dynamic_pointer_cast<CurrencyItem>(item)) return 0;
    UpdateCount(item->price * float(number));
    return number;
}

}  // namespace VantorGame::Inventories
