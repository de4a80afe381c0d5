/*
 * An oriented box whose world half extents, size times transform scale, feed both its axis-aligned
 * bounds and its point test.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", sizeValue);
}

void BoxCollider::SetSize(const Vector3& value) {
    sizeValue = value;
    ShapeChanged();
}

// The absolute value keeps the extents non-negative under a mirroring scale.
Vector3 BoxCollider::WorldHalfExtents() const { return glm::abs(sizeValue * transform()->lossyScale()) * 0.5f; }

Bounds BoxCollider::bounds() const {
    Vector3 h = WorldHalfExtents();
    glm::mat3 rot = glm::mat3_cast(transform()->rotation());
    Vector3 ext{0};
    // Sums each rotated half axis's absolute reach: a unit cube turned 45 degrees about y gets x
    // extent 0.354 + 0.354 = 0.707.
    for (int i = 0; i < 3; ++i) ext += glm::abs(rot[i]) * h[i];
    Bounds b;
    b.center = WorldCenter();
    b.extents = ext;
    return b;
}

bool BoxCollider::ContainsPoint(const Vector3& p) const {
    // Undoes rotation only, as the half extents already carry the scale.
    Vector3 local = glm::inverse(transform()->rotation()) * (p - WorldCenter());
    Vector3 h = WorldHalfExtents();
    // Strict, so points on a face are outside and a box with a zero side contains nothing.
    return glm::all(glm::lessThan(glm::abs(local), h));
}

}  // namespace engine
