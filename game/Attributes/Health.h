#pragma once
// Hit points of anything that can be hurt. Raises takeDamage for a hit that leaves
// the object alive and onDie for every hit that leaves it at zero.
#include "game/Shared/LazyValue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace VantorGame::Stats {
class BaseStats;
}

namespace VantorGame::Attributes {

/// Damage notification with the amount of the hit; bindable in data.
using TakeDamageEvent = engine::Event<float>;

class Health : public engine::Component {
public:
    TakeDamageEvent takeDamage;
    engine::Event<> onDie;

    Health();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    /// Applies a hit; `instigator` is who caused it (kept for listeners, unused here).
    void TakeDamage(engine::GameObject* instigator, float damage);
    /// Restores points (clamped to the maximum), or sets them exactly when `canOverflow`.
    void Heal(float healthToRestore, bool canOverflow = false);
    bool IsDead();
    float GetHealthPoints();
    /// The points as they stand, without filling them from the stats.
    float PeekHealthPoints() const { return healthPoints.Peek(); }
    float GetMaxHealthPoints();
    float GetInitialHealth() { return GetMaxHealthPoints(); }
    float GetFraction();
    void UpdateState();

private:
    Tarnix::Shared::LazyValue<float> healthPoints;
    bool wasDeadLastFrame = false;
    engine::Ref<Stats::BaseStats> stats;
};

}  // namespace VantorGame::Attributes
