#pragma once
// Static triangle mesh collider: vertices in the object's local space and an index
// list, three per triangle. Data fills both lists; code calls SetMesh.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return verts; }
    const std::vector<int32_t>& triangles() const { return tris; }

    ColliderKind Kind() const override { return ColliderKind::Mesh; }
    Bounds bounds() const override;
    bool ContainsPoint(const Vector3&) const override { return false; }
    void Reflect(Reflector& r) override;

    /// Replaces the mesh; the physics world and the navmesh pick it up.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices);
    /// Bumped by SetMesh so the world knows to rebuild the shape.
    uint64_t MeshVersion() const { return meshVersion; }
    /// Whether every index names a vertex and the count is a multiple of three.
    bool IsValid() const;

private:
    std::vector<Vector3> verts;
    std::vector<int32_t> tris;
    uint64_t meshVersion = 0;
};

}  // namespace engine
