#pragma once
// Box collider: `size` along the object's local axes, scaled by the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& size() const { return sizeValue; }
    void SetSize(const Vector3& value);

    ColliderKind Kind() const override { return ColliderKind::Box; }
    Bounds bounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void Reflect(Reflector& r) override;
    /// Half extents in world units (local size times the absolute world scale).
    Vector3 WorldHalfExtents() const;

private:
    Vector3 sizeValue{1, 1, 1};
};

}  // namespace engine
