#pragma once
// Sphere collider; the radius grows with the largest axis of the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderKind Kind() const override { return ColliderKind::Sphere; }
    Bounds bounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void Reflect(Reflector& r) override;
    float WorldRadius() const;
};

}  // namespace engine
