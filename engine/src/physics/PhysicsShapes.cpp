// Bullet shapes built from the collider components.
#include <algorithm>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {
namespace {
// Floor for box half extents and for sphere and capsule radii, so a zero size or scale still gives
// a shape with volume.
constexpr float kMinDimension = 1e-3f;
// Bullet's default collision margin; thin shapes get a smaller one so the margin
// never exceeds the shape.
constexpr float kDefaultMargin = 0.04f;
}  // namespace

// Reduces a collider to the values its shape is built from. Position and rotation stay out, so
// moving a collider leaves its key alone, while a change of scale can alter it. BuildShape reads
// dims back by the same layout per kind.
ShapeKey MakeShapeKey(const Collider& c) {
    ShapeKey k;
    k.kind = c.Kind();
    switch (c.Kind()) {
        case ColliderKind::Box:
            k.dims = static_cast<const BoxCollider&>(c).WorldHalfExtents();
            break;
        case ColliderKind::Sphere:
            k.dims = Vector3(static_cast<const SphereCollider&>(c).WorldRadius(), 0, 0);
            break;
        case ColliderKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            // Radius, full height with caps, then the axis index as a float, clamped as
            // CapsuleCollider clamps it.
            k.dims = Vector3(cap.WorldRadius(), cap.WorldHeight(), float(std::clamp(int(cap.direction()), 0, 2)));
            break;
        }
        case ColliderKind::Mesh: {
            auto& mesh = static_cast<const MeshCollider&>(c);
            k.meshScale = c.transform()->lossyScale();
            k.meshVersion = mesh.MeshVersion();
            // Mixes both counts into one number: 4 vertices and 6 indices give 4 * 7919 + 6 =
            // 31682.
            k.meshSize = mesh.vertices().size() * 7919 + mesh.triangles().size();
            break;
        }
    }
    return k;
}

void BuildShape(ColliderNative& c, const ShapeKey& key) {
    // The shape goes first: a mesh shape points into meshArray, which points into the two vectors.
    c.shape.reset();
    c.meshArray.reset();
    c.meshVerts.clear();
    c.meshIndices.clear();
    switch (key.kind) {
        case ColliderKind::Box: {
            Vector3 h = glm::max(key.dims, Vector3(kMinDimension));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Half extents (0.5, 0.5, 0.01) give a margin of 0.0025; from 0.16 upwards on the
            // thinnest side the default applies.
            box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({h.x, h.y, h.z})));
            c.shape = std::move(box);
            break;
        }
        case ColliderKind::Sphere:
            c.shape = std::make_unique<btSphereShape>(std::max(key.dims.x, kMinDimension));
            break;
        case ColliderKind::Capsule: {
            float r = std::max(key.dims.x, kMinDimension);
            // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a
            // cylinder of 1. A height within the diameter gives 0, a sphere.
            float cylinder = std::max(key.dims.y - 2 * r, 0.0f);
            int axis = int(key.dims.z);
            if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderKind::Mesh: {
            auto& mesh = static_cast<const MeshCollider&>(*c.collider);
            if (!mesh.IsValid()) {
                Log::Error("MeshCollider on '" + mesh.name() + "': " + std::to_string(mesh.triangles().size()) +
                           " indices over " + std::to_string(mesh.vertices().size()) +
                           " vertices do not form triangles; it collides with nothing");
                // An empty shape keeps c.shape non-null for the lines after the switch, and
                // hasShape still becomes true.
                c.shape = std::make_unique<btEmptyShape>();
                break;
            }
            c.meshVerts.reserve(mesh.vertices().size() * 3);
            for (const Vector3& v : mesh.vertices()) {
                // Scale is baked into the vertices; the centre offset is not, as ShapeWorldPose
                // puts it in the pose.
                Vector3 s = v * key.meshScale;
                c.meshVerts.insert(c.meshVerts.end(), {btScalar(s.x), btScalar(s.y), btScalar(s.z)});
            }
            c.meshIndices.assign(mesh.triangles().begin(), mesh.triangles().end());
            // Bullet keeps pointers to these arrays instead of copying them, so neither vector may
            // be resized while the shape lives.
            c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(c.meshIndices.size() / 3), c.meshIndices.data(), int(3 * sizeof(int)), int(mesh.vertices().size()),
                c.meshVerts.data(), int(3 * sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true, true);
            break;
        }
    }
    // ColliderOf uses this pointer to get from a body's child shape back to its collider.
    c.shape->setUserPointer(&c);
    c.key = key;
    c.hasShape = true;
}

// Carries no scale, since the shape's own dimensions already include it.
btTransform ShapeWorldPose(const Collider& c) {
    Transform* t = c.transform();
    return ToBt(t->TransformPoint(c.center()), t->rotation());
}

// Finds the collider behind a Bullet object. A collider's own object names it directly; for a
// body, the shape's user pointer is tried first, then childIndex within the compound. Returns null
// when none of these leads to one.
ColliderNative* ColliderOf(const btCollisionObject* obj, const btCollisionShape* shape, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) return static_cast<ColliderNative*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    if (shape && shape->getUserPointer()) return static_cast<ColliderNative*>(shape->getUserPointer());
    auto* body = static_cast<BodyNative*>(obj->getUserPointer());
    if (!body || !body->compound || childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
    // childIndex counts children of the body's compound, so it means nothing if the object
    // currently uses another shape.
    if (obj->getCollisionShape() != body->compound.get()) return nullptr;
    return static_cast<ColliderNative*>(body->compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace engine::detail
