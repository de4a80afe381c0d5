/*
 * Tests one collider's shape against a ray or a sphere, using the pose last pushed to the world
 * and the dimensions in its shape key. Boxes, spheres and capsules are solved directly; meshes go
 * through Bullet. RayShape and SphereTouchesShape pick the solver by kind and share the pose and
 * capsule helpers. A ray that starts inside a box, sphere or capsule does not hit it, whereas a
 * sphere whose centre lies inside one does touch it.
 */
#include "ShapeQueries.h"

#include <algorithm>
#include <cmath>

#include "BulletMath.h"

namespace engine::detail {
namespace {

// The basis holds rotation without scale, so its transpose is its inverse; the box tests rely on
// this to go from world to local space.
struct Pose {
    Vector3 origin;
    glm::mat3 basis;  // columns: the shape's local axes in world space
};

Pose PoseOf(const ColliderNative& n) {
    Pose p;
    p.origin = FromBt(n.worldPose.getOrigin());
    const btMatrix3x3& b = n.worldPose.getBasis();
    // Bullet indexes a matrix by row and glm by column, so each column is gathered across the
    // three rows.
    for (int c = 0; c < 3; ++c) p.basis[c] = Vector3(float(b[0][c]), float(b[1][c]), float(b[2][c]));
    return p;
}

// Slab test in the box's own space: the ray is inside the box from the last slab it enters to the
// first it leaves. Rotation keeps lengths, so the local t is also the world distance. With half
// extent 1, a ray from x = -5 along +x enters at 4 and leaves at 6, giving t = 4 and a normal of
// -x.
bool RayBox(const Pose& p, const Vector3& half, const Vector3& o, const Vector3& d, float maxT, float& t,
            Vector3& normal) {
    Vector3 lo = glm::transpose(p.basis) * (o - p.origin);
    Vector3 ld = glm::transpose(p.basis) * d;
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot cross them; it misses if it starts outside
        // them, and otherwise this axis sets no limit.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return false;
            continue;
        }
        float inv = 1.0f / ld[i];
        float t0 = (-half[i] - lo[i]) * inv, t1 = (half[i] - lo[i]) * inv;
        // Moving along +axis the ray enters by the negative face, so the normal is negative;
        // swapped distances mean it travels the other way.
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0 || enter > maxT) return false;  // enter < 0: starts inside or behind
    t = enter;
    normal = p.basis[axis] * sign;
    return true;
}

// Needs d of unit length, since the quadratic leaves out its squared length. For radius 1 and a
// centre 5 ahead, b = -5, cc = 24 and h = 1, so the nearer root is 4. A sphere behind the origin
// gives a negative root and is rejected.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float maxT, float& t) {
    Vector3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0) return false;  // inside
    float h = b * b - cc;
    if (h < 0) return false;
    float hit = -b - std::sqrt(h);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    return true;
}

// The height includes both caps: radius 0.5 and height 2 give a segment reaching 0.5 either side
// of the origin. A height below twice the radius collapses it to a point, and the capsule acts as
// a sphere.
void CapsuleSegment(const ColliderNative& n, const Pose& p, Vector3& a, Vector3& b, float& r) {
    r = n.key.dims.x;
    float half = std::max(n.key.dims.y * 0.5f - r, 0.0f);
    Vector3 axis = p.basis[std::clamp(int(n.key.dims.z), 0, 2)];
    a = p.origin - axis * half;
    b = p.origin + axis * half;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& q) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of zero length has no direction to project on, so s stays 0 and the result is a.
    float s = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
}

bool RayCapsule(const ColliderNative& n, const Pose& p, const Vector3& o, const Vector3& d, float maxT, float& t,
                Vector3& normal) {
    Vector3 a, b;
    float r;
    CapsuleSegment(n, p, a, b, r);
    Vector3 inside = ClosestOnSegment(a, b, o);
    if (glm::dot(o - inside, o - inside) < r * r) return false;
    float best = std::numeric_limits<float>::infinity();
    // Side wall: the ray against the infinite cylinder, kept between the two caps.
    Vector3 axis = b - a;
    float len = glm::length(axis);
    if (len > 1e-6f) {
        Vector3 u = axis / len;
        Vector3 oa = o - a;
        // Removing the part along the axis reduces the wall to a circle of radius r. A qa near
        // zero means the ray runs along the axis, where only the caps can be hit first.
        Vector3 dp = d - u * glm::dot(d, u);
        Vector3 op = oa - u * glm::dot(oa, u);
        float qa = glm::dot(dp, dp), qb = glm::dot(op, dp), qc = glm::dot(op, op) - r * r;
        float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
            float hit = (-qb - std::sqrt(h)) / qa;
            float along = glm::dot(oa + d * hit, u);
            if (hit >= 0 && along >= 0 && along <= len) best = hit;
        }
    }
    // End caps.
    for (const Vector3& c : {a, b}) {
        // Whole spheres are tested, though half of each lies within the capsule: a ray from
        // outside meets the outer surface before that hidden half, so the smallest distance is
        // still right.
        float hit;
        if (RaySphere(c, r, o, d, std::numeric_limits<float>::infinity(), hit)) best = std::min(best, hit);
    }
    // Relies on a finite maxT: when nothing was hit, best is still infinity and this comparison
    // turns it into a miss.
    if (best > maxT) return false;
    t = best;
    Vector3 point = o + d * t;
    // The direction from the nearest point of the segment serves both wall and caps, so the code
    // need not remember which was hit.
    normal = math::Normalized(point - ClosestOnSegment(a, b, point));
    return true;
}

bool RayMesh(const ColliderNative& n, const btCollisionObject& owner, const Vector3& o, const Vector3& d, float maxT,
             float& t, Vector3& normal) {
    // Bullet casts between two end points, so maxT must be finite here. Its hit fraction is scaled
    // back to a distance: 0.2 of a maxT of 50 is 10.
    btVector3 from = ToBt(o), to = ToBt(o + d * maxT);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&owner), n.shape.get(), n.worldPose,
                                    cb);
    if (!cb.hasHit()) return false;
    t = float(cb.m_closestHitFraction) * maxT;
    // Bullet turns the normal to world space with the owner's transform; for a mesh
    // inside a body that is the body's, so redo it with the mesh's own pose.
    normal = math::Normalized(FromBt(n.worldPose.getBasis() *
                                     (owner.getWorldTransform().getBasis().transpose() * cb.m_hitNormalWorld)));
    // Makes the normal face the ray's origin, whichever side of the triangle was struck.
    if (glm::dot(normal, d) > 0) normal = -normal;
    return true;
}

// Bullet's verdict on a sphere against one mesh (the only shape without a closed form here).
class MeshContact final : public btCollisionWorld::ContactResultCallback {
public:
    MeshContact(const btCollisionObject* q, const ColliderNative* n) : query(q), target(n) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The query sphere may arrive on either side of the pair, so the other side is found by
        // comparing objects.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        if (cp.getDistance() <= 1e-4f && other->getCollisionShape() == target->shape.get()) touched = true;
        return 0;
    }
    bool touched = false;

private:
    const btCollisionObject* query;
    const ColliderNative* target;
};

}  // namespace

// dir must be of unit length, so that t is a distance comparable with maxT. t and normal are
// written only on a hit.
bool RayShape(const ColliderNative& n, const btCollisionObject& owner, const Vector3& origin, const Vector3& dir,
              float maxT, float& t, Vector3& normal) {
    Pose p = PoseOf(n);
    switch (n.key.kind) {
        case ColliderKind::Box: return RayBox(p, glm::max(n.key.dims, Vector3(1e-3f)), origin, dir, maxT, t, normal);
        case ColliderKind::Sphere:
            if (!RaySphere(p.origin, n.key.dims.x, origin, dir, maxT, t)) return false;
            normal = math::Normalized(origin + dir * t - p.origin);
            return true;
        case ColliderKind::Capsule: return RayCapsule(n, p, origin, dir, maxT, t, normal);
        case ColliderKind::Mesh: return RayMesh(n, owner, origin, dir, maxT, t, normal);
    }
    return false;
}

bool SphereTouchesShape(btCollisionWorld& world, const ColliderNative& n, btCollisionObject& owner,
                        const Vector3& center, float radius) {
    Pose p = PoseOf(n);
    switch (n.key.kind) {
        case ColliderKind::Box: {
            Vector3 local = glm::transpose(p.basis) * (center - p.origin);
            // Clamping the centre to the box gives the box's nearest point, or the centre itself
            // when inside. With half extents 1, centre (3, 0, 0) and radius 2, that point is (1,
            // 0, 0) and the squared distance 4 equals the squared radius, which counts as
            // touching.
            Vector3 q = glm::clamp(local, -n.key.dims, n.key.dims);
            return glm::dot(local - q, local - q) <= radius * radius;
        }
        case ColliderKind::Sphere: {
            float r = radius + n.key.dims.x;
            return glm::dot(center - p.origin, center - p.origin) <= r * r;
        }
        case ColliderKind::Capsule: {
            Vector3 a, b;
            float r;
            CapsuleSegment(n, p, a, b, r);
            Vector3 q = ClosestOnSegment(a, b, center);
            return glm::dot(center - q, center - q) <= (r + radius) * (r + radius);
        }
        case ColliderKind::Mesh: {
            // The sphere and its object can live on the stack: contactPairTest takes an object
            // that was not added to the world and finishes with it before returning.
            btSphereShape shape(radius);
            btCollisionObject query;
            query.setCollisionShape(&shape);
            query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
            MeshContact cb(&query, &n);
            world.contactPairTest(&query, &owner, cb);
            return cb.touched;
        }
    }
    return false;
}

}  // namespace engine::detail
