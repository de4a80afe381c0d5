#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("vertices", vertices);
    r.Field("triangles", triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> verts, std::vector<int32_t> indices) {
    vertices = std::move(verts);
    triangles = std::move(indices);
    ++meshVersion;
    ShapeChanged();
}

bool MeshCollider::IsValid() const {
    if (triangles.empty() || triangles.size() % 3 != 0) return false;
    for (int32_t i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) return false;
    return true;
}

Bounds MeshCollider::bounds() const {
    Bounds b;
    if (vertices.empty()) {
        b.center = transform()->position();
        return b;
    }
    Matrix4 m = transform()->localToWorldMatrix();
    Vector3 first = Vector3(m * Vector4(vertices[0] + center, 1.0f));
    b.SetMinMax(first, first);
    for (const Vector3& v : vertices) b.Encapsulate(Vector3(m * Vector4(v + center, 1.0f)));
    return b;
}

}  // namespace engine
