#pragma once
// The weapon item: damage, range and hand of a weapon, the model it spawns, the projectile
// it fires and the animation set it swaps in. Its damage is also a stat modifier.
#include <memory>
#include <vector>

#include "game/Inventories/EquipableItem.h"
#include "game/Stats/IModifierProvider.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/Prefab.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Combat {
class Weapon;
}

namespace VantorGame::Inventories {

class WeaponConfig : public EquipableItem, public Stats::IModifierProvider {
public:
    /// Name given to a spawned weapon model inside a hand.
    static constexpr const char* weaponName = "Weapon";

    std::shared_ptr<engine::AnimatorOverrideController> animatorOverride;
    /// The weapon model (an object template with a Weapon component); none spawns no model.
    std::shared_ptr<engine::Prefab> equippedPrefab;
    float weaponDamage = 5;
    float percentageBonus = 0;
    float weaponRange = 2;
    bool isRightHanded = true;
    /// When set, hits are delivered by this projectile template.
    std::shared_ptr<engine::Prefab> projectile;
    /// The model shown for this weapon on the result screen.
    std::shared_ptr<engine::Prefab> modelUI;

    void Reflect(engine::Reflector& r) override;

    float GetDamage() const { return weaponDamage; }
    float GetRange() const { return weaponRange; }
    const std::shared_ptr<engine::Prefab>& GetModelUI() const { return modelUI; }
    bool HasProjectile() const { return projectile != nullptr; }

    /// Replaces the weapon model in the hands: the old "Weapon" goes, the new model is
    /// created in the chosen hand and named "Weapon", the other hand is set to hold its
    /// grip, and the animator takes this weapon's animation set (or goes back to the base
    /// set). Returns the new model's Weapon, or null when there is no model.
    Combat::Weapon* Spawn(engine::Transform* rightHand, engine::Transform* leftHand, engine::Animator* animator) const;
    /// Renames the first direct child "Weapon" (right hand first) to "DESTROYING" and
    /// destroys it, so a lookup made before the end of the frame no longer finds it.
    static void DestroyOldWeapon(engine::Transform* rightHand, engine::Transform* leftHand);
    /// The hand the model goes into.
    engine::Transform* GetTransform(engine::Transform* rightHand, engine::Transform* leftHand) const;
    /// Creates the projectile at the chosen hand and sends it at `target`.
    void LaunchProjectile(engine::Transform* rightHand, engine::Transform* leftHand, Attributes::Health* target,
                          engine::GameObject* instigator, float calculatedDamage) const;

    /// The weapon's damage for Stat::Damage, nothing for other stats.
    std::vector<float> GetAdditiveModifiers(Stats::Stat stat) override;
    /// The percentage bonus for Stat::Damage, nothing for other stats.
    std::vector<float> GetPercentageModifiers(Stats::Stat stat) override;
};

}  // namespace VantorGame::Inventories
