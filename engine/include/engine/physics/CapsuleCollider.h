#pragma once
// Capsule collider: `height` is the full length cap to cap along `direction`
// (0 = X, 1 = Y, 2 = Z of the object), never less than twice the radius.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radiusValue; }
    void SetRadius(float value);
    float height() const { return heightValue; }
    void SetHeight(float value);
    int32_t direction() const { return axis; }
    void SetDirection(int32_t value);

    ColliderKind Kind() const override { return ColliderKind::Capsule; }
    Bounds bounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void Reflect(Reflector& r) override;

    /// Radius in world units (largest scale across the axis).
    float WorldRadius() const;
    /// Full length in world units (at least twice WorldRadius()).
    float WorldHeight() const;
    /// World direction of the capsule's axis (unit length).
    Vector3 WorldAxis() const;
    /// World point at the very top of the capsule (centre + axis * height / 2).
    Vector3 WorldTop() const;
    /// World point at the very bottom of the capsule.
    Vector3 WorldBottom() const;
    /// Centres of the two end spheres (bottom first).
    void WorldSegment(Vector3& bottom, Vector3& top) const;

private:
    float radiusValue = 0.5f;
    float heightValue = 2.0f;
    int32_t axis = 1;
};

}  // namespace engine
