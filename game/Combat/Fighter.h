#pragma once
// The attack of a character (the spy and the soldiers): turns to its target, starts the
// attack animation at a fixed cadence and delivers a hit when the skin model's animation
// reaches its shot, either at once or by launching the weapon's projectile. Between the
// start of a shot and its release the whole game runs in slow motion.
#include <limits>
#include <memory>

#include "game/Core/IAction.h"
#include "game/Shared/LazyValue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Inventories {
class Equipment;
class SkinSuite;
class WeaponConfig;
}  // namespace VantorGame::Inventories

namespace VantorGame::Combat {

class Weapon;

class Fighter : public engine::Component, public Core::IAction {
public:
    /// Time scale of the game between a shot's start and its release.
    static constexpr float slowMotionScale = 0.2f;

    /// Minimum seconds between two attack starts.
    float timeBetweenAttacks = 1;
    /// The weapon used when nothing is equipped.
    std::shared_ptr<Inventories::WeaponConfig> defaultWeapon;
    /// Raised each time an attack starts.
    engine::Event<> OnTriggerAttack;

    engine::Ref<Attributes::Health> target;
    /// The character's equipment (found at creation); may be none.
    engine::Ref<Inventories::Equipment> equipment;
    std::shared_ptr<Inventories::WeaponConfig> currentWeaponConfig;
    /// The spawned model of the weapon in use; spawns the default weapon on first read.
    Tarnix::Shared::LazyValue<engine::Ref<Weapon>> currentWeapon;
    /// The spawned skin model holding the hands and the shot events.
    engine::Ref<Inventories::SkinSuite> currentSkinSuite;
    float timeSinceLastAttack = std::numeric_limits<float>::infinity();

    Fighter();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;
    /// A fighter that goes away mid-shot gives the game its normal speed back.
    void OnDisable() override { EndSlowMotion(); }

    /// Makes the attack the character's current action and aims it at `combatTarget`.
    void Attack(engine::GameObject* combatTarget);
    /// Whether `combatTarget` is in range and has living hit points.
    bool CanAttack(engine::GameObject* combatTarget);
    /// Strictly closer than the weapon's range.
    bool GetIsInRange(engine::Transform* targetTransform) const;
    /// Stops attacking, restores normal time and drops the target.
    void Cancel() override;

    void TriggerAttack();
    void StopAttack();
    /// Start of a shot (skin model's animation): slow motion begins.
    void StartShoot();
    /// Release of a shot: normal time again, then the hit.
    void Shoot();
    /// Delivers one hit to the target.
    void Hit();

    /// Picks the weapon from the equipment (else the default) and equips it on `skinSuite`.
    void UpdateWeapon(Inventories::SkinSuite* skinSuite);
    void EquipWeapon(const std::shared_ptr<Inventories::WeaponConfig>& weapon, Inventories::SkinSuite* skinSuite);
    /// Spawns `weapon` into the current skin model's hands.
    Weapon* AttachWeapon(const std::shared_ptr<Inventories::WeaponConfig>& weapon);
    Weapon* SetupDefaultWeapon();
    /// Moves the shot listeners to `skinSuite`, then makes sure a weapon model exists.
    void AttachDefaultWeapon(Inventories::SkinSuite* skinSuite);

private:
    void AttackBehaviour();
    void HookShotEvents(Inventories::SkinSuite* skinSuite);
    engine::Animator* FindAnimator() const;
    engine::Ref<Weapon> MakeDefaultWeapon();
    void EndSlowMotion();
    bool reportedNoAnimator = false;
    // Between this fighter's StartShoot and its Shoot.
    bool inSlowMotion = false;
};

}  // namespace VantorGame::Combat
