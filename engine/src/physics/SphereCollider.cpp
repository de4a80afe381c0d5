/*
 * Supplies the sphere collider's reflected radius, world-space size, bounding box and point test,
 * with the last two built on WorldRadius and WorldCenter.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radiusValue);
}

void SphereCollider::SetRadius(float value) {
    radiusValue = value;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    // The largest axis scale wins, so the shape stays a sphere: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    return std::abs(radiusValue) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    Bounds b;
    b.center = WorldCenter();
    b.extents = Vector3(WorldRadius());
    return b;
}

bool SphereCollider::ContainsPoint(const Vector3& p) const {
    float r = WorldRadius();
    Vector3 d = p - WorldCenter();
    // Comparing squares avoids a root; a point exactly on the surface counts as outside.
    return glm::dot(d, d) < r * r;
}

}  // namespace engine
