#pragma once
// The engine's physics: a Bullet dynamics world kept in step with the colliders and
// rigid bodies of the scene. Each fixed step it pushes transforms into the world,
// steps it, writes dynamic bodies back to their transforms and delivers trigger
// enter/exit to the components of both objects.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(Engine& engine, float fixedDt) override;

    /// The physics world of the current engine, or null.
    static PhysicsWorld* Current();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    /// Brings the world up to date with every transform and field now.
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      LayerMask layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       LayerMask layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                         QueryTriggerInteraction triggers);
    /// See Physics::RaycastDistances.
    void RaycastDistances(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                          LayerMask layerMask, QueryTriggerInteraction triggers, std::vector<float>& out);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    /// Number of colliders and bodies registered (for tests and the debug overlay).
    size_t ColliderCount() const;
    size_t BodyCount() const;

    // Called by the components as they are enabled and disabled.
    void Register(Collider* c);
    void Unregister(Collider* c);
    /// Unregisters without trigger exits (a collider torn down without being disabled).
    void Unregister(Collider* c, bool notifyExits);
    void Register(Rigidbody* rb);
    /// A collider's fields changed: sync it before the next query.
    void MarkDirty(Collider* c);
    /// A collider's fields may have been written (by a reflector): its next sync reads them.
    void MarkFieldsDirty(Collider* c);
    void Unregister(Rigidbody* rb);
    /// Unregisters a body whose object may be half freed (`transformAlive` false).
    void Unregister(Rigidbody* rb, bool transformAlive);
    void Register(Joint* j);
    void Unregister(Joint* j);
    /// Joints whose constraint is in the simulation now.
    size_t JointCount() const;

    struct Impl;
    Impl& impl() { return *pimpl; }

private:
    std::unique_ptr<Impl> pimpl;
};

}  // namespace engine
