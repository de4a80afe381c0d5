/*
 * Exposes one configured item and RunDrop to the reflector; RunDrop passes a single unit to the
 * inherited DropItem.
 */
#include "game/Pickups/SimpleDropper.h"

#include "engine/core/Reflect.h"
#include "game/Inventories/InventoryItem.h"

namespace VantorGame::Pickups {

void SimpleDropper::Reflect(engine::Reflector& r) {
    r.Field("item", item);
    r.Method("RunDrop", &SimpleDropper::RunDrop);
}

void SimpleDropper::RunDrop() { DropItem(item, 1); }

}  // namespace VantorGame::Pickups
