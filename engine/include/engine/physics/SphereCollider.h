#pragma once
// Sphere collider; the radius grows with the largest axis of the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radiusValue; }
    void SetRadius(float value);

    ColliderKind Kind() const override { return ColliderKind::Sphere; }
    Bounds bounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void Reflect(Reflector& r) override;
    float WorldRadius() const;

private:
    float radiusValue = 0.5f;
};

}  // namespace engine
