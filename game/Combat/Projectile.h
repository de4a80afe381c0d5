#pragma once
// A shot in flight: flies along its forward axis (re-aiming at a living target while
// homing), casts its path every physics step and, on touching its target, deals the
// damage, pushes nearby bodies, spawns the hit effect and leaves a hole mark.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"

namespace engine {
class Collider;
}

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Combat {

class Projectile : public engine::Component {
public:
    /// World units per second along the projectile's forward axis.
    float speed = 1;
    /// Re-aims at the target every physics step while the target lives.
    bool isHoming = true;
    /// Spawned at the aim point on impact, removed after a second.
    std::shared_ptr<engine::Prefab> hitEffect;
    /// Mark left on a surface behind the target.
    std::shared_ptr<engine::Prefab> holePrefab;
    /// Seconds after launch at which the projectile goes in any case.
    float maxLifeTime = 10;
    /// Parts removed at once on impact (a trail).
    std::vector<engine::Ref<engine::GameObject>> destroyOnHit;
    /// Seconds the projectile lives on after impact.
    float lifeAfterImpact = 2;
    engine::Event<> onHit;
    /// Surfaces that can receive the hole mark.
    engine::LayerMask holeLayer;

    engine::Ref<Attributes::Health> target;
    /// World position at the first frame.
    engine::Vector3 startPoint{0};
    /// Aim point when there is no target.
    engine::Vector3 targetPoint{0};
    /// The shooter: never hit by its own projectile.
    engine::Ref<engine::GameObject> instigator;
    float damage = 0;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;

    /// Launches at a target (no aim point of its own).
    void SetTarget(Attributes::Health* newTarget, engine::GameObject* newInstigator, float newDamage);
    /// Launches at a target, or at `newTargetPoint` when there is none; the projectile
    /// removes itself after maxLifeTime seconds.
    void SetTarget(engine::GameObject* newInstigator, float newDamage, Attributes::Health* newTarget = nullptr,
                   const engine::Vector3& newTargetPoint = engine::Vector3{0});
    /// Where the projectile aims: the target's middle (half its capsule's height above
    /// its position) or its position, else the target point.
    engine::Vector3 GetAimLocation() const;
    /// Impact test for one collider the projectile's path crossed.
    void TouchTarget(engine::Collider* collider);

    /// Whether the projectile has already struck.
    bool HasImpacted() const { return impacted; }

private:
    void LeaveHoleMark(engine::Collider* struck);
    bool impacted = false;
};

}  // namespace VantorGame::Combat
