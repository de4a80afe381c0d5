/*
 * Holds a triangle mesh in local space, validates its indices and computes its world bounds.
 * SetMesh raises meshVersion, which is part of the shape key, so new data of the same size still
 * changes the key.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("vertices", verts);
    r.Field("triangles", tris);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices) {
    verts = std::move(vertices);
    tris = std::move(indices);
    ++meshVersion;
    ShapeChanged();
}

bool MeshCollider::IsValid() const {
    if (tris.empty() || tris.size() % 3 != 0) return false;
    for (int32_t i : tris)
        if (i < 0 || size_t(i) >= verts.size()) return false;
    return true;
}

Bounds MeshCollider::bounds() const {
    Bounds b;
    if (verts.empty()) {
        b.center = transform()->position();
        return b;
    }
    Matrix4 m = transform()->localToWorldMatrix();
    Vector3 first = Vector3(m * Vector4(verts[0] + center(), 1.0f));
    b.SetMinMax(first, first);
    // Transforms every vertex, not a local box's corners, so the bounds stay tight under rotation
    // at a cost linear in the vertex count.
    for (const Vector3& v : verts) b.Encapsulate(Vector3(m * Vector4(v + center(), 1.0f)));
    return b;
}

}  // namespace engine
