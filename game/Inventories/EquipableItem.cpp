/*
 * Decides whether an item may go into an equipment location, by comparing the location first and
 * then checking the item's condition.
 */
#include "game/Inventories/EquipableItem.h"

#include "game/Inventories/Equipment.h"
#include "engine/core/GameObject.h"

namespace VantorGame::Inventories {

void EquipableItem::Reflect(engine::Reflector& r) {
    InventoryItem::Reflect(r);
    r.Field("allowedEquipLocation", allowedEquipLocation);
    r.Field("equipCondition", equipCondition);
}

bool EquipableItem::CanEquip(EquipLocation equipLocation, const Equipment* equipment) const {
    if (equipLocation != allowedEquipLocation) return false;
    // Without equipment, or when it has no object, the list stays empty and the condition is
    // checked with no evaluators.
    Levels::Evaluators evaluators;
    if (equipment && equipment->gameObject())
        evaluators = equipment->gameObject()->GetComponents<Levels::IPredicateEvaluator>();
    return equipCondition.Check(evaluators);
}

}  // namespace VantorGame::Inventories
