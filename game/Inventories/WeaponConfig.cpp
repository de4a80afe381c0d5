/*
 * Puts a weapon into a character's hands and fires its projectile. Spawn removes the old model,
 * creates the new one, points the other arm at its grip and then sets the animation controller;
 * that last step runs even when no model was made. The item does not record what it spawned, so
 * the old model is found by the name Spawn gave it. LaunchProjectile picks its hand through the
 * same GetTransform, so shots start at the hand that holds the model.
 */
#include "game/Inventories/WeaponConfig.h"

#include "game/Attributes/Health.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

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

engine::Transform* WeaponConfig::GetTransform(engine::Transform* rightHand, engine::Transform* leftHand) const {
    return isRightHanded ? rightHand : leftHand;
}

void WeaponConfig::DestroyOldWeapon(engine::Transform* rightHand, engine::Transform* leftHand) {
    // Both hands are searched because the previous weapon may have used the other one, as when a
    // left-handed weapon gives way to a right-handed one.
    for (engine::Transform* hand : {rightHand, leftHand}) {
        if (!hand) continue;
        for (engine::Transform* child : hand->Children()) {
            engine::GameObject* go = child->gameObject();
            if (go->IsDestroying() || go->name != weaponName) continue;
            go->name = "DESTROYING";
            engine::Destroy(go);
            return;
        }
    }
}

Combat::Weapon* WeaponConfig::Spawn(engine::Transform* rightHand, engine::Transform* leftHand,
                                    engine::Animator* animator) const {
    DestroyOldWeapon(rightHand, leftHand);

    Combat::Weapon* weapon = nullptr;
    engine::Transform* hand = GetTransform(rightHand, leftHand);
    // A missing hand costs the model and the grip, but the animator is still updated below.
    if (equippedPrefab && !hand) {
        engine::Log::Error("weapon '" + name + "': no " + (isRightHanded ? "right" : "left") +
                           " hand to put its model in");
    } else if (equippedPrefab) {
        if (engine::GameObject* model = engine::Instantiate(equippedPrefab, hand)) {
            model->name = weaponName;
            weapon = model->GetComponent<Combat::Weapon>();
            if (!weapon) engine::Log::Error("weapon '" + name + "': its model has no Weapon on the root");
        }
    }

    // A right-handed weapon is gripped by the left arm, and the other way round.
    engine::Transform* otherHand = isRightHanded ? leftHand : rightHand;
    if (weapon && weapon->GetHandObj() && otherHand) {
        // Respawning into the same hands reuses the solver rather than stacking another.
        auto* ik = otherHand->gameObject()->GetComponent<engine::ArmIK>();
        if (!ik) ik = otherHand->gameObject()->AddComponent<engine::ArmIK>();
        ik->target.Reset(weapon->GetHandObj());
    }

    if (animator) {
        if (animatorOverride) {
            // Respawning the same weapon leaves a controller that is already active alone.
            if (animator->controller != animatorOverride) animator->SetRuntimeAnimatorController(animatorOverride);
        } else if (auto current =
                       std::dynamic_pointer_cast<engine::AnimatorOverrideController>(animator->controller)) {
            // A weapon without its own set must undo the last one's: if an override is active, the
            // controller it was built on comes back. A plain controller fails the cast and stays.
            animator->SetRuntimeAnimatorController(current->runtimeAnimatorController);
        }
    }
    return weapon;
}

void WeaponConfig::LaunchProjectile(engine::Transform* rightHand, engine::Transform* leftHand,
                                    Attributes::Health* target, engine::GameObject* instigator,
                                    float calculatedDamage) const {
    if (!projectile) return;
    // With neither a hand nor an instigator, the shot starts at the zero vector.
    engine::Transform* hand = GetTransform(rightHand, leftHand);
    // With the hand gone (its model being replaced) the shot leaves from the shooter.
    engine::Vector3 from = hand ? hand->position()
                                : (instigator ? instigator->transform()->position() : engine::Vector3{0});
    engine::GameObject* shot = engine::Instantiate(projectile, from, engine::Quaternion(1, 0, 0, 0));
    if (!shot) return;
    auto* p = shot->GetComponent<Combat::Projectile>();
    if (!p) {
        engine::Log::Error("weapon '" + name + "': its projectile has no Projectile on the root");
        // Without the component the shot could not be given a target, so it is removed instead of
        // being left in the level.
        engine::Destroy(shot);
        return;
    }
    // The damage comes ready from the caller; weaponDamage is not added here.
    p->SetTarget(target, instigator, calculatedDamage);
}

std::vector<float> WeaponConfig::GetAdditiveModifiers(Stats::Stat stat) {
    if (stat == Stats::Stat::Damage) return {weaponDamage};
    return {};
}

std::vector<float> WeaponConfig::GetPercentageModifiers(Stats::Stat stat) {
    // A bonus of 0 still gives a list with one 0, not an empty list.
    if (stat == Stats::Stat::Damage) return {percentageBonus};
    return {};
}

}  // namespace VantorGame::Inventories
