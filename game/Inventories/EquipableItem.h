#pragma once
// An item that can be put into an equipment location, optionally behind a condition.
#include "game/Inventories/EquipLocation.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Levels/Condition.h"

namespace VantorGame::Inventories {

class Equipment;

class EquipableItem : public InventoryItem {
public:
    EquipLocation allowedEquipLocation = EquipLocation::Weapon;
    Levels::Condition equipCondition;

    void Reflect(engine::Reflector& r) override;

    EquipLocation GetAllowedEquipLocation() const { return allowedEquipLocation; }
    /// False for another location; otherwise the condition, answered by every evaluator
    /// component on the equipment's object. (Equipment::AddItem does not ask.)
    bool CanEquip(EquipLocation equipLocation, const Equipment* equipment) const;
};

}  // namespace VantorGame::Inventories
