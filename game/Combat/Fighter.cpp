/*
 * Attacks one Health at a time with the current weapon. Attack sets the target, and Update faces
 * it and sets off the attack animation when it is in range and the wait is over. Damage is a
 * separate step: Hit deals it, called directly or through Shoot when the skin raises onShoot.
 * Changing skin or weapon moves the shot listeners first and attaches the model after, because
 * AttachWeapon takes the hands from currentSkinSuite. StartShoot slows the game's time scale,
 * which Shoot, Cancel and EndSlowMotion restore.
 */
#include "game/Combat/Fighter.h"

#include <cmath>

#include "game/Attributes/Health.h"
#include "game/Combat/Weapon.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/AnimatorParameters.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/WeaponConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"
#include "engine/core/Time.h"

namespace VantorGame::Combat {

using Inventories::EquipLocation;
using Inventories::SkinSuite;
using Inventories::WeaponConfig;

// Only a function is handed over: defaultWeapon is still empty during construction, so no model
// can be made yet.
Fighter::Fighter() : currentWeapon([this] { return MakeDefaultWeapon(); }) {}

void Fighter::Reflect(engine::Reflector& r) {
    r.Field("timeBetweenAttacks", timeBetweenAttacks);
    r.Field("defaultWeapon", defaultWeapon);
    r.Field("OnTriggerAttack", OnTriggerAttack);
    r.Method("Cancel", &Fighter::Cancel);
    r.Method("TriggerAttack", &Fighter::TriggerAttack);
    r.Method("StopAttack", &Fighter::StopAttack);
    r.Method("StartShoot", &Fighter::StartShoot);
    r.Method("Shoot", &Fighter::Shoot);
    r.Method("Hit", &Fighter::Hit);
}

void Fighter::Awake() {
    equipment.Reset(GetComponent<Inventories::Equipment>());
    // Range and damage come from this config, not from the model, so they are known before any
    // model is attached.
    currentWeaponConfig = defaultWeapon;
    // Without equipment (a soldier) the default weapon is the one carried: its template is
    // read and planned while the level loads, not in the first frame of play.
    if (!equipment && defaultWeapon && defaultWeapon->equippedPrefab) defaultWeapon->equippedPrefab->Preload();
}

engine::Ref<Weapon> Fighter::MakeDefaultWeapon() { return engine::Ref<Weapon>(SetupDefaultWeapon()); }

void Fighter::Update() {
    // Counted before the target test, so time spent without a target also counts towards the wait,
    // and the first attack may come at once.
    timeSinceLastAttack += engine::Time::deltaTime();
    Attributes::Health* t = target.Get();
    if (!t || t->IsDead()) return;
    if (GetIsInRange(t->transform())) {
        AttackBehaviour();
    } else {
        engine::Log::Info("目标不在攻击范围内。");
    }
}

void Fighter::AttackBehaviour() {
    transform()->LookAt(target->transform()->position());
    // With timeBetweenAttacks at 1, a count of 0.9 waits and 1.1 attacks. The count then restarts
    // at 0, without carrying over the extra 0.1.
    if (timeSinceLastAttack > timeBetweenAttacks) {
        TriggerAttack();
        timeSinceLastAttack = 0;
    }
}

// The target is set after StartAction, so a Cancel run from within the scheduler could not clear
// the new one. A null object, or one without Health, leaves the fighter with no target.
void Fighter::Attack(engine::GameObject* combatTarget) {
    if (auto* scheduler = GetComponent<Core::ActionScheduler>()) scheduler->StartAction(this);
    target.Reset(combatTarget ? combatTarget->GetComponent<Attributes::Health>() : nullptr);
}

// Only answers the question and leaves the current target alone. Range is judged with the weapon
// now carried, so the answer can change with the equipment.
bool Fighter::CanAttack(engine::GameObject* combatTarget) {
    if (!combatTarget) return false;
    if (!GetIsInRange(combatTarget->transform())) {
        engine::Log::Info("目标不在武器范围内！");
        return false;
    }
    auto* health = combatTarget->GetComponent<Attributes::Health>();
    return health && !health->IsDead();
}

bool Fighter::GetIsInRange(engine::Transform* targetTransform) const {
    // Without a weapon nothing is in reach.
    if (!targetTransform || !currentWeaponConfig) return false;
    // The comparison is strict: a target at exactly weaponRange is out of reach.
    return engine::math::Distance(transform()->position(), targetTransform->position()) <
           currentWeaponConfig->weaponRange;
}

void Fighter::Cancel() {
    StopAttack();
    engine::Time::SetTimeScale(1);
    inSlowMotion = false;
    target.Reset();
}

// Acts only if StartShoot slowed the game, so a time scale set elsewhere is left as it is when
// weapons or skins change.
void Fighter::EndSlowMotion() {
    if (!inSlowMotion) return;
    inSlowMotion = false;
    engine::Time::SetTimeScale(1);
}

// Searched on each call and not stored, so an Animator that arrives with a new child model is
// picked up.
engine::Animator* Fighter::FindAnimator() const { return GetComponentInChildren<engine::Animator>(); }

// The event is raised before the Animator is looked up, so its listeners run even when there is
// nothing to animate.
void Fighter::TriggerAttack() {
    OnTriggerAttack.Invoke();
    engine::Animator* animator = FindAnimator();
    if (!animator) {
        // The flag limits the error to once per fighter, as Update would otherwise repeat it with
        // every attack.
        if (!reportedNoAnimator)
            engine::Log::Error("Fighter on '" + name() + "': no Animator on the object or its children to attack with");
        reportedNoAnimator = true;
        return;
    }
    // The opposite trigger is cleared first, so a stop request still waiting does not end the new
    // attack. StopAttack does the same the other way round.
    animator->ResetTrigger(Core::AnimatorParameters::StopAttack);
    animator->SetTrigger(Core::AnimatorParameters::Attack);
}

void Fighter::StopAttack() {
    if (engine::Animator* animator = FindAnimator()) {
        animator->ResetTrigger(Core::AnimatorParameters::Attack);
        animator->SetTrigger(Core::AnimatorParameters::StopAttack);
    }
}

// The time scale is global, so the whole game slows, not just this fighter.
void Fighter::StartShoot() {
    engine::Time::SetTimeScale(slowMotionScale);
    inSlowMotion = true;
}

// Time is restored before Hit, which returns early without a target or weapon, so the slow motion
// ends in those cases too.
void Fighter::Shoot() {
    engine::Time::SetTimeScale(1);
    inSlowMotion = false;
    Hit();
}

void Fighter::Hit() {
    engine::Log::Info("攻击！");
    Attributes::Health* t = target.Get();
    // The target can be gone by now, since Hit comes later than the trigger that began the attack.
    if (!t) return;
    if (!currentWeaponConfig) {
        engine::Log::Error("Fighter on '" + name() + "': no weapon to hit with");
        return;
    }
    float damage = currentWeaponConfig->weaponDamage;
    // The model is optional: damage comes from the config, so a weapon that spawned no model still
    // hits.
    if (Weapon* model = currentWeapon.value().Get()) model->OnHit();
    // For a projectile weapon the damage is handed to the launch, with null hands if there is no
    // skin. Other weapons deal it here at once.
    if (currentWeaponConfig->HasProjectile()) {
        SkinSuite* suite = currentSkinSuite.Get();
        currentWeaponConfig->LaunchProjectile(suite ? suite->rightHandTransform.Get() : nullptr,
                                              suite ? suite->leftHandTransform.Get() : nullptr, t, gameObject(),
                                              damage);
    } else {
        t->TakeDamage(gameObject(), damage);
    }
}

// The default weapon stands in when there is no Equipment or the slot is empty. An item of another
// kind makes the cast give null, and the fighter then ends up with no weapon, not with the
// default.
void Fighter::UpdateWeapon(SkinSuite* skinSuite) {
    std::shared_ptr<WeaponConfig> weapon = defaultWeapon;
    if (Inventories::Equipment* e = equipment.Get()) {
        auto item = e->GetItemInSlot(EquipLocation::Weapon);
        if (item) {
            weapon = std::dynamic_pointer_cast<WeaponConfig>(item);
            if (!weapon)
                engine::Log::Error("Fighter on '" + name() + "': the weapon slot holds '" + item->name +
                                   "', which is no weapon");
        }
    }
    EquipWeapon(weapon, skinSuite);
}

void Fighter::HookShotEvents(SkinSuite* skinSuite) {
    // The old model's release will never be heard: without this the game would stay slow.
    EndSlowMotion();
    // Listeners come off the previous skin before it is replaced. Passing the same skin again
    // therefore leaves one listener per event, and one shot does not hit twice.
    if (SkinSuite* previous = currentSkinSuite.Get()) {
        previous->onStartShoot.RemoveListener(this, &Fighter::StartShoot);
        previous->onShoot.RemoveListener(this, &Fighter::Shoot);
    }
    currentSkinSuite.Reset(skinSuite);
    if (skinSuite) {
        skinSuite->onStartShoot.AddListener(this, &Fighter::StartShoot);
        skinSuite->onShoot.AddListener(this, &Fighter::Shoot);
    }
}

void Fighter::EquipWeapon(const std::shared_ptr<WeaponConfig>& weapon, SkinSuite* skinSuite) {
    currentWeaponConfig = weapon;
    // Has to run before AttachWeapon, which reads the hand transforms from the currentSkinSuite
    // set here.
    HookShotEvents(skinSuite);
    currentWeapon.SetValue(engine::Ref<Weapon>(AttachWeapon(weapon)));
}

// Leaves currentWeaponConfig alone: it is defaultWeapon from Awake on, unless EquipWeapon has
// changed it. The skin is hooked up first so that a model made by MakeDefaultWeapon goes to the
// new hands.
void Fighter::AttachDefaultWeapon(SkinSuite* skinSuite) {
    HookShotEvents(skinSuite);
    currentWeapon.ForceInit();
}

// No weapon gives a null model, which is how EquipWeapon leaves the fighter unarmed. Without a
// skin, Spawn is still called, with null for both hands.
Weapon* Fighter::AttachWeapon(const std::shared_ptr<WeaponConfig>& weapon) {
    if (!weapon) return nullptr;
    SkinSuite* suite = currentSkinSuite.Get();
    return weapon->Spawn(suite ? suite->rightHandTransform.Get() : nullptr,
                         suite ? suite->leftHandTransform.Get() : nullptr, FindAnimator());
}

Weapon* Fighter::SetupDefaultWeapon() { return AttachWeapon(defaultWeapon); }

}  // namespace VantorGame::Combat
