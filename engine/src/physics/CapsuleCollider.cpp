/*
 * Stores a capsule's radius, height and direction and derives its world size, axis, end points,
 * bounds and point test from them and the transform on each call, caching nothing. Setters keep
 * the raw value and report through ShapeChanged; negative sizes and out-of-range directions are
 * tamed only when read. The bounds and the point test both build on the segment between the cap
 * centres.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
int AxisOf(int32_t direction) { return std::clamp(int(direction), 0, 2); }
}  // namespace

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radiusValue);
    r.Field("height", heightValue);
    r.Field("direction", axis);
}

void CapsuleCollider::SetRadius(float value) {
    radiusValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    heightValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int32_t value) {
    axis = value;
    ShapeChanged();
}

float CapsuleCollider::WorldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    int a = AxisOf(axis);
    // The larger scale across the axis wins, so the cross-section stays round: direction 1, scale
    // (2, 3, 1) and radius 0.5 give 1.
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    return std::abs(radiusValue) * across;
}

float CapsuleCollider::WorldHeight() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    // Height includes both caps and is at least the diameter, so the half length in WorldSegment
    // can't go negative.
    return std::max(std::abs(heightValue) * s[AxisOf(axis)], 2.0f * WorldRadius());
}

Vector3 CapsuleCollider::WorldAxis() const {
    Vector3 local{0};
    local[AxisOf(axis)] = 1.0f;
    return transform()->rotation() * local;
}

Vector3 CapsuleCollider::WorldTop() const { return WorldCenter() + WorldAxis() * (WorldHeight() * 0.5f); }
Vector3 CapsuleCollider::WorldBottom() const { return WorldCenter() - WorldAxis() * (WorldHeight() * 0.5f); }

void CapsuleCollider::WorldSegment(Vector3& bottom, Vector3& top) const {
    float half = WorldHeight() * 0.5f - WorldRadius();
    Vector3 c = WorldCenter();
    Vector3 axis = WorldAxis();
    bottom = c - axis * half;
    top = c + axis * half;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    WorldSegment(a, b);
    Vector3 r(WorldRadius());
    Bounds out;
    out.SetMinMax(glm::min(a, b) - r, glm::max(a, b) + r);
    return out;
}

bool CapsuleCollider::ContainsPoint(const Vector3& p) const {
    Vector3 a, b;
    WorldSegment(a, b);
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule shrunk to a sphere has a zero-length segment; t = 0 avoids dividing by zero.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vector3 d = p - (a + ab * t);
    float r = WorldRadius();
    return glm::dot(d, d) < r * r;
}

}  // namespace engine
