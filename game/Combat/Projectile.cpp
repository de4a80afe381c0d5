/*
 * Carries a shot from launch to impact. SetTarget stores who is shot at, by whom and for how much,
 * and must run before Start, which takes the firing position and turns the projectile to its aim.
 * From then on FixedUpdate moves it and hands the colliders crossed in that step to TouchTarget.
 * The first accepted touch sets the impacted flag, deals the damage and stops the flight, so later
 * touches do nothing. The firing position is kept because both the push and the hole mark take
 * their direction from it.
 */
#include "game/Combat/Projectile.h"

#include "game/Attributes/Health.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace VantorGame::Combat {

namespace {
constexpr float kPushRadius = 1;
constexpr float kPushForce = 1000;
constexpr float kHitEffectLife = 1;
constexpr float kHoleRayLength = 100;
constexpr float kHoleLift = 0.01f;
}  // namespace

void Projectile::Reflect(engine::Reflector& r) {
    r.Field("speed", speed);
    r.Field("isHoming", isHoming);
    r.Field("hitEffect", hitEffect);
    r.Field("holePrefab", holePrefab);
    r.Field("maxLifeTime", maxLifeTime);
    r.Field("destroyOnHit", destroyOnHit);
    r.Field("lifeAfterImpact", lifeAfterImpact);
    r.Field("onHit", onHit);
    r.Field("holeLayer", holeLayer);
}

// Meant for a real target: the aim point passed on is the world origin, which GetAimLocation would
// use if the target were null.
void Projectile::SetTarget(Attributes::Health* newTarget, engine::GameObject* newInstigator, float newDamage) {
    SetTarget(newInstigator, newDamage, newTarget, engine::Vector3{0});
}

void Projectile::SetTarget(engine::GameObject* newInstigator, float newDamage, Attributes::Health* newTarget,
                           const engine::Vector3& newTargetPoint) {
    target.Reset(newTarget);
    targetPoint = newTargetPoint;
    damage = newDamage;
    instigator.Reset(newInstigator);
    // The lifetime is counted from this call, so a shot that strikes nothing still goes away.
    engine::Destroy(gameObject(), maxLifeTime);
}

void Projectile::Start() {
    startPoint = transform()->position();
    transform()->LookAt(GetAimLocation());
}

engine::Vector3 Projectile::GetAimLocation() const {
    Attributes::Health* t = target.Get();
    if (!t) return targetPoint;
    engine::Vector3 position = t->transform()->position();
    // A capsule 2 units high on a target standing at height 0 gives an aim height of 1.
    if (auto* capsule = t->GetComponent<engine::CapsuleCollider>()) return position + engine::math::Up * (capsule->height() / 2);
    return position;
}

void Projectile::FixedUpdate() {
    Attributes::Health* t = target.Get();
    // Once the target is dead or gone the last heading is kept, and the shot flies straight on.
    if (t && isHoming && !t->IsDead()) transform()->LookAt(GetAimLocation());

    engine::Vector3 before = transform()->position();
    transform()->Translate(transform()->forward() * speed * engine::Time::fixedDeltaTime());
    // Casting along the distance really covered catches thin colliders that a fast shot would jump
    // over between two steps.
    engine::Vector3 path = transform()->position() - before;
    float length = glm::length(path);
    if (length <= 0) return;  // stopped after impact: nothing more to cross
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(before, path, length, engine::Physics::AllLayers)) {
        // A touch may destroy what later hits refer to; skip those.
        if (!hit.collider || hit.collider->IsDestroying()) continue;
        TouchTarget(hit.collider);
    }
}

void Projectile::TouchTarget(engine::Collider* collider) {
    // One impact per projectile: a target with two colliders on its object is still hit once.
    if (!collider || impacted) return;
    auto* h = collider->GetComponent<Attributes::Health>();
    Attributes::Health* t = target.Get();
    // With a target set, only a collider whose own object carries that Health counts, so the shot
    // passes through bystanders. Without one, the first living Health other than the shooter's
    // takes the hit; colliders with no Health never stop it.
    if (t && h != t) return;
    if (!h || h->IsDead()) return;
    if (collider->gameObject() == instigator.Get()) return;

    // Set before the damage is dealt, so a touch set off by TakeDamage itself cannot strike again.
    impacted = true;
    h->TakeDamage(instigator.Get(), damage);

    engine::Vector3 position = transform()->position();
    engine::Vector3 push = engine::math::Normalized(collider->transform()->position() - startPoint);
    for (engine::Collider* near : engine::Physics::OverlapSphere(position, kPushRadius)) {
        if (auto* body = near->GetComponent<engine::Rigidbody>()) body->AddForce(push * kPushForce);
    }

    // With no speed the next steps have zero length and FixedUpdate returns before casting, while
    // the object lives on for lifeAfterImpact.
    speed = 0;
    onHit.Invoke();

    if (hitEffect) {
        if (engine::GameObject* effect = engine::Instantiate(hitEffect, GetAimLocation(), transform()->rotation()))
            engine::Destroy(effect, kHitEffectLife);
    }
    if (holePrefab) LeaveHoleMark(collider);

    for (auto& part : destroyOnHit)
        if (engine::GameObject* go = part.Get()) engine::Destroy(go);
    engine::Destroy(gameObject(), lifeAfterImpact);
}

void Projectile::LeaveHoleMark(engine::Collider* struck) {
    // Without a target the mark goes behind whatever was struck.
    Attributes::Health* t = target.Get();
    engine::Vector3 behind = (t ? t->transform() : struck->transform())->position();
    // Aims one unit above the target's position: a shot fired from height 1 at a target standing
    // at height 0 searches for the wall on a level line.
    engine::Vector3 direction = engine::math::Normalized(behind + engine::math::Up - startPoint);
    if (direction == engine::Vector3{0}) return;
    auto hit = engine::Physics::Raycast(transform()->position(), direction, kHoleRayLength, holeLayer);
    if (!hit) return;
    engine::GameObject* mark = engine::Instantiate(holePrefab, hit->point, engine::Quaternion(1, 0, 0, 0));
    if (!mark) return;
    engine::Transform* markTransform = mark->transform();
    // Faces the mark into the surface, then backs it off by kHoleLift so that the two do not lie
    // in the same plane.
    markTransform->LookAt(hit->point - hit->normal);
    markTransform->Translate(-markTransform->forward() * kHoleLift);
}

}  // namespace VantorGame::Combat
