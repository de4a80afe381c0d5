#include "Inventories/WeaponConfig.h"

namespace VantorGame::Inventories {

void WeaponConfig::Reflect(engine::Reflector& r) {
    EquipableItem::Reflect(r);
    r.Field("animatorOverride", animatorOverride);
    r.Field("equippedPrefab", equippedPrefab);
    r.Field("weaponDamage", weaponDamage);
    r.Field("percentageBonus", percentageBonus);
    r.Field("weaponRange", weaponRange);
    r.Field("isRightHanded", isRightHanded);
    r.Field("projectile", projectile);
    r.Field("modelUI", modelUI);
}

std::vector<float> WeaponConfig::GetAdditiveModifiers(Stats::Stat stat) {
    if (stat == Stats::Stat::Damage) return {weaponDamage};
    return {};
}

std::vector<float> WeaponConfig::GetPercentageModifiers(Stats::Stat stat) {
    if (stat == Stats::Stat::Damage) return {percentageBonus};
    return {};
}

}  // namespace VantorGame::Inventories
