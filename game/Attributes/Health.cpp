/*
 * Tracks hit points that start at the maximum given by BaseStats. TakeDamage and Heal change the
 * value and then call UpdateState, which compares it with the remembered dead flag to drive the
 * animator and the action scheduler.
 */
#include "game/Attributes/Health.h"

#include <algorithm>

#include "game/Core/ActionScheduler.h"
#include "game/Core/AnimatorParameters.h"
#include "game/Stats/BaseStats.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Attributes {

// Passes a callback rather than a number, since the stats are looked up only later.
Health::Health() : healthPoints([this] { return GetInitialHealth(); }) {}

void Health::Reflect(engine::Reflector& r) {
    r.Field("takeDamage", takeDamage);
    r.Field("onDie", onDie);
}

void Health::Awake() { stats = engine::Ref<Stats::BaseStats>(GetComponent<Stats::BaseStats>()); }

void Health::Start() { healthPoints.ForceInit(); }

void Health::TakeDamage(engine::GameObject* /*instigator*/, float damage) {
    // Stops at zero: a hit of 5 on 3 points leaves 0 and raises onDie.
    healthPoints.SetValue(std::max(healthPoints.value() - damage, 0.0f));
    if (IsDead()) {
        onDie.Invoke();
    } else {
        takeDamage.Invoke(damage);
    }
    UpdateState();
}

void Health::Heal(float healthToRestore, bool canOverflow) {
    if (canOverflow) {
        healthPoints.SetValue(healthToRestore);
    } else {
        // Healing 5 at 8 of 10 gives 10, not 13.
        healthPoints.SetValue(std::min(healthPoints.value() + healthToRestore, GetMaxHealthPoints()));
    }
    UpdateState();
}

bool Health::IsDead() { return healthPoints.value() <= 0; }

float Health::GetHealthPoints() { return healthPoints.value(); }

float Health::GetMaxHealthPoints() {
    // Awake may not have run yet when another component reads early.
    if (!stats && !stats.IsGone()) stats = engine::Ref<Stats::BaseStats>(GetComponent<Stats::BaseStats>());
    // Without stats the maximum is 1, the value HealthBar takes as a sign to hide.
    return stats ? stats->GetStat(Stats::Stat::Health) : 1.0f;
}

float Health::GetFraction() { return GetHealthPoints() / GetMaxHealthPoints(); }

void Health::UpdateState() {
    bool dead = IsDead();
    auto* animator = GetComponent<engine::Animator>();
    // Acts only on the change to dead, so further hits on a dead object do not repeat the trigger.
    if (!wasDeadLastFrame && dead) {
        if (animator) animator->SetTrigger(Core::AnimatorParameters::Die);
        if (auto* scheduler = GetComponent<Core::ActionScheduler>()) scheduler->CancelCurrentAction();
    }
    if (wasDeadLastFrame && !dead) {
        if (animator) animator->Rebind();
    }
    wasDeadLastFrame = dead;
}

}  // namespace VantorGame::Attributes
