/*
 * Keeps a body's settings and velocities on the component and carries them to its Bullet body
 * while the physics world holds a record for it (native). Field setters store the value and queue
 * a check, so the change reaches Bullet at a later sync; the velocity setters and AddForce sync
 * first because they act on the Bullet body at once. Without a record the stored velocities stand
 * in, and OnEnable hands them to the body it registers.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

Rigidbody::~Rigidbody() {
    // Outdates the cached attachedRigidbody lookups, which are repeated once a Rigidbody has
    // changed anywhere.
    ++census;
    if (world) world->Unregister(this, false);
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", massValue);
    r.Field("drag", dragValue);
    r.Field("angularDrag", angularDragValue);
    r.Field("useGravity", gravityOn);
    r.Field("isKinematic", kinematic);
    // A reflector may have written the fields.
    FieldsChanged();
}

void Rigidbody::FieldsChanged() {
    if (world && native) world->impl().QueueBodyCheck(*native);
}

void Rigidbody::SetMass(float value) {
    massValue = value;
    FieldsChanged();
}

void Rigidbody::SetDrag(float value) {
    dragValue = value;
    FieldsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDragValue = value;
    FieldsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    gravityOn = value;
    FieldsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    kinematic = value;
    FieldsChanged();
}

void Rigidbody::OnEnable() {
    Engine* e = gameObject()->GetEngine();
    if (PhysicsWorld* w = e ? e->GetSubsystem<PhysicsWorld>() : nullptr) {
        w->Register(this);
        if (native) {
            native->body->setLinearVelocity(ToBt(storedVelocity));
            native->body->setAngularVelocity(ToBt(storedAngularVelocity));
        }
    }
}

void Rigidbody::OnDisable() {
    if (native) {
        // Read before Unregister, while the Bullet body can still be asked; a disable followed by
        // an enable thus keeps the motion.
        storedVelocity = FromBt(native->body->getLinearVelocity());
        storedAngularVelocity = FromBt(native->body->getAngularVelocity());
    }
    if (world) world->Unregister(this);
}

// Brings the Bullet body up to date now, so a mass or kinematic change made just before a force or
// velocity call counts for it. native is tested again after the sync, not assumed to have survived
// it.
void Rigidbody::ApplyFieldChanges() {
    if (!world || !native) return;
    world->impl().SyncIfDirty();
    if (native) world->impl().SyncBodyProps(*native);
}

Vector3 Rigidbody::velocity() const {
    if (!native) return storedVelocity;
    return FromBt(native->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    storedVelocity = v;
    ApplyFieldChanges();
    // Bullet derives a kinematic body's velocity from its poses, so a value written here would not
    // last.
    if (!native || kinematic) return;
    native->body->setLinearVelocity(ToBt(v));
    native->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!native) return storedAngularVelocity;
    return FromBt(native->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    storedAngularVelocity = v;
    ApplyFieldChanges();
    if (!native || kinematic) return;
    native->body->setAngularVelocity(ToBt(v));
    native->body->activate(true);
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    ApplyFieldChanges();
    if (!native || kinematic) return;
    btRigidBody& body = *native->body;
    // Bullet divides by mass, so the two modes that ignore mass multiply by it first: acceleration
    // 3 on mass 2 becomes force 6. The floor keeps the factor above zero.
    float m = std::max(massValue, 1e-4f);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * m)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * m)); break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    // Lowering the centre tilts the push upwards, while the radius cutoff still measures from the
    // real position. With radius 10, upwardsModifier 4 and a body 3 to the side, the offset is 3
    // across and 4 up, distance 5, falloff 0.5; a force of 100 gives 30 sideways and 40 up. A
    // radius of zero or less means no cutoff and no falloff.
    Vector3 centre = explosionPosition - math::Up * upwardsModifier;
    Vector3 offset = position() - centre;
    float distance = glm::length(offset);
    if (explosionRadius > 0 && glm::length(position() - explosionPosition) > explosionRadius) return;
    float falloff = explosionRadius > 0 ? std::clamp(1.0f - distance / explosionRadius, 0.0f, 1.0f) : 1.0f;
    // A body at the very centre goes straight up.
    Vector3 dir = distance > 1e-5f ? offset / distance : math::Up;
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

bool Rigidbody::IsSleeping() const { return native && !native->body->isActive(); }

void Rigidbody::WakeUp() {
    if (native) native->body->activate(true);
}

}  // namespace engine
