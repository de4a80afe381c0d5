#include "game/Traps/ExplosiveBarrel.h"

#include <algorithm>
#include <vector>

#include "game/Attributes/Health.h"
#include "game/Control/PlayerController.h"
#include "game/Props/EffectAutoRemover.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace VantorGame::Traps {

namespace {
// How long an effect without its own remover is left before it is cleared away.
constexpr float kEffectSeconds = 3.0f;
}  // namespace

void ExplosiveBarrel::Reflect(engine::Reflector& r) {
    r.Field("explosionRadius", explosionRadius);
    r.Field("effectLayer", effectLayer);
    r.Field("damage", damage);
    r.Field("power", power);
    r.Field("effectPrefab", effectPrefab);
    r.Method("Explode", &ExplosiveBarrel::Explode);
}

void ExplosiveBarrel::Awake() {
    engine::Engine* eng = gameObject()->GetEngine();
    player = engine::Ref<Control::PlayerController>(eng->FindObjectOfType<Control::PlayerController>());
    // The blast takes the barrel out of the walkable geometry: have those tiles built ahead.
    if (auto* nav = eng->GetSubsystem<engine::NavigationSystem>()) nav->PrepareRemoval(gameObject());
}

bool ExplosiveBarrel::CanTargeted(engine::GameObject* other) const {
    if (!other) return false;
    engine::Vector3 origin = transform()->position() + transform()->up();
    engine::Vector3 dir = engine::math::Normalized(other->transform()->position() - transform()->position());
    auto hit = engine::Physics::Raycast(origin, dir, explosionRadius, engine::LayerMask(-1),
                                        engine::QueryTriggerInteraction::Ignore);
    if (!hit || !hit->collider) return false;
    engine::GameObject* struck = hit->collider->gameObject();
    // A part of the object (a limb's collider) counts as the object.
    return struck == other || struck->transform()->IsChildOf(other->transform());
}

void ExplosiveBarrel::Explode() {
    // onDie is raised by every hit on the dead barrel: blow up once.
    if (exploded) return;
    exploded = true;
    engine::Engine* eng = gameObject()->GetEngine();
    if (effectPrefab) {
        // One-shot: an effect that knows its own length removes itself once its particles
        // are spent; any other is cleared after a fixed time.
        auto* effect = effectPrefab->Instantiate(*eng, transform()->position(), transform()->rotation());
        if (effect && !effect->GetComponent<Props::EffectAutoRemover>()) eng->Destroy(effect, kEffectSeconds);
        // The effect's own impulse source shakes the camera with the blast's shape; the rig's
        // source stays the one the spy's hurts use.
        if (auto* shake = effect ? effect->GetComponentInChildren<engine::ImpulseSource>() : nullptr)
            shake->GenerateImpulse();
    }

    const engine::Vector3 centre = transform()->position();
    std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(centre, explosionRadius, effectLayer);
    engine::GameObject* instigator = player ? player->gameObject() : nullptr;
    std::vector<Attributes::Health*> damaged;
    for (engine::Collider* c : found) {
        engine::GameObject* go = c->gameObject();
        if (go == gameObject() || go->transform()->IsChildOf(transform())) continue;
        auto* health = go->GetComponent<Attributes::Health>();
        if (!health || health->IsDead() || !CanTargeted(go)) continue;
        if (std::find(damaged.begin(), damaged.end(), health) != damaged.end()) continue;
        health->TakeDamage(instigator, damage);
        damaged.push_back(health);
    }
    for (engine::Collider* c : found) {
        auto* body = c->GetComponent<engine::Rigidbody>();
        if (!body) continue;
        for (Attributes::Health* h : damaged) {
            if (c->transform()->IsChildOf(h->transform())) {
                body->AddExplosionForce(power, centre, explosionRadius);
                break;
            }
        }
    }
    eng->Destroy(gameObject());
}

}  // namespace VantorGame::Traps
