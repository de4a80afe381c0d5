#pragma once
// A body driven by the physics world. Dynamic bodies move their transform from the
// simulation; kinematic bodies follow their transform and push dynamic ones. Every
// solid collider on the object or its children (up to another Rigidbody) is part of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyNative;
}

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the next step
    Acceleration,    // distance / time^2, ignores mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

template <>
struct EnumNames<ForceMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Force", "Acceleration", "Impulse", "VelocityChange"}, 0};
        return info;
    }
};

class Rigidbody : public Component {
public:
    Rigidbody() { ++census; }
    ~Rigidbody() override;

    float mass() const { return massValue; }
    void SetMass(float value);
    /// Linear drag: a body keeps 1 / (1 + drag * dt) of its speed per step.
    float drag() const { return dragValue; }
    void SetDrag(float value);
    float angularDrag() const { return angularDragValue; }
    void SetAngularDrag(float value);
    bool useGravity() const { return gravityOn; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return kinematic; }
    /// Switching to dynamic hands the body to the simulation at rest where it stands.
    /// Like the other field setters it takes effect at the next fixed step (or at once
    /// when the body's velocity is set or a force applied), so setting up many bodies
    /// costs no world sync each.
    void SetIsKinematic(bool value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& v);
    /// World position of the body (its transform's position).
    Vector3 position() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `explosionPosition`, fading linearly to nothing at
    /// `explosionRadius` (0: no fade, any distance). `upwardsModifier` lowers the
    /// apparent centre, which lifts bodies.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    /// Moves the body's transform to `p`; a kinematic body sweeps there in the next
    /// step and pushes what is in the way.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    bool IsSleeping() const;
    void WakeUp();

    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    /// Bumped whenever a Rigidbody is made or freed: colliders cache the body they move with.
    static uint64_t Census() { return census; }

    /// Internal: the physics world's record of this body (null while unregistered).
    detail::BodyNative* native = nullptr;
    PhysicsWorld* world = nullptr;

private:
    // Tells the world a field may have changed: it checks this body at the next step.
    void FieldsChanged();
    void ApplyFieldChanges();
    float massValue = 1.0f;
    float dragValue = 0.0f;
    float angularDragValue = 0.05f;
    bool gravityOn = true;
    bool kinematic = false;
    Vector3 storedVelocity{0};
    Vector3 storedAngularVelocity{0};
    static inline uint64_t census = 0;
};

}  // namespace engine
