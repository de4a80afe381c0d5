#pragma once
// Base of the collision shapes. A collider registers with the engine's PhysicsWorld
// while enabled and follows its transform (world scale applied). A collider whose
// parent chain holds a Rigidbody moves with that body; one without is static.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderNative;
}

/// The primitive a collider stands for.
enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    /// Triggers report overlaps (OnTriggerEnter/Exit) and never push bodies.
    bool isTrigger() const { return triggerFlag; }
    void SetIsTrigger(bool value);
    /// Seen by ray and overlap queries only: it takes part in no contact and in no
    /// trigger event (its own or another trigger's), and never joins a body's shape.
    /// A living character's bones are such hit boxes: bullets find them, while the
    /// character's own collider is what walks into volumes.
    bool isQueryOnly() const { return queryOnlyFlag; }
    void SetQueryOnly(bool value);
    /// Shape centre in the object's local space.
    const Vector3& center() const { return centerOffset; }
    void SetCenter(const Vector3& value);

    virtual ColliderKind Kind() const = 0;
    /// The Rigidbody this collider moves with (on its object or an ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape.
    virtual Bounds bounds() const = 0;
    /// World position of the shape's centre.
    Vector3 WorldCenter() const;
    /// True when `worldPoint` lies inside the (solid) shape; meshes have no inside.
    virtual bool ContainsPoint(const Vector3& worldPoint) const = 0;

    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    /// Bumped when a static, solid collider appears, goes or changes shape: navigation
    /// polls it to know when its geometry may be stale.
    static uint64_t StaticGeometryVersion();
    static void BumpStaticGeometryVersion();

    /// Internal: the physics world's record of this collider (null while unregistered).
    detail::ColliderNative* native = nullptr;
    PhysicsWorld* world = nullptr;

protected:
    /// Tells the world and the navmesh that the shape changed.
    void ShapeChanged();

private:
    bool triggerFlag = false;
    bool queryOnlyFlag = false;
    Vector3 centerOffset{0};
};

}  // namespace engine
