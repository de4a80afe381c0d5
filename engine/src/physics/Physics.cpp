/*
 * Static entry points that forward physics calls to the current PhysicsWorld, looked up afresh on
 * each call. With no current world, queries return their empty result and setters do nothing, so
 * callers need no check of their own. RaycastHit's accessors go through its collider in the same
 * null-tolerant way.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Consulted only by queries that pass QueryTriggerInteraction::UseGlobal.
bool Physics::queriesHitTriggers = true;

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// An empty result means either no hit or no current world.
std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

// Hits come sorted by distance, ties by the lower instance id.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

void Physics::RaycastDistances(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                               LayerMask layerMask, QueryTriggerInteraction triggers, std::vector<float>& out) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->RaycastDistances(origin, directions, maxDistance, layerMask, triggers, out);
        return;
    }
    // One entry per direction, each at maxDistance, which is also what a ray that misses reports.
    out.assign(directions.size(), maxDistance);
}

std::optional<RaycastHit> Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    // The world normalizes the direction, so the length is passed apart: (0, 0, 0) to (0, 0, 4)
    // casts 4 units. Equal points give length 0, which hits nothing.
    return Raycast(start, end - start, glm::length(end - start), layerMask, triggers);
}

// Ordered by the distance from the sphere's centre to each collider's centre, not to its surface.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    // Without a world the value is dropped, and gravity() goes on reporting its default.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world no pair counts as ignored.
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace engine
