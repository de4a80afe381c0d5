#pragma once
// Triangle meshes: the built-in primitives and procedural meshes that game code
// rewrites (a soldier's vision fan is rebuilt each frame).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

/// Built-in shapes, sized like the usual unit primitives: Box 1x1x1, Sphere
/// diameter 1, Capsule and Cylinder 2 high with radius 0.5, Plane 10x10 facing +Y,
/// Quad 1x1 facing -Z, Cone 1 high with base radius 0.5; all centred on the origin.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

template <>
struct EnumNames<PrimitiveType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone"}, 0};
        return info;
    }
};

/// Axis-aligned box of a mesh, by its corners (physics has its own centre-and-extents Bounds).
struct MeshBounds {
    Vector3 min{0};
    Vector3 max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    /// Bounds of this box after a transform (the box of the eight moved corners).
    MeshBounds Transformed(const Matrix4& m) const;
};

class Mesh {
public:
    Mesh();
    /// A copy is a separate mesh (own id), so renderers cache it separately.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty: flat normals are computed on upload
    std::vector<Color> colors;      // empty: white
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from the front

    /// Call after rewriting the arrays so renderers upload the new data.
    void MarkChanged() { ++version; }
    uint64_t Version() const { return version; }
    /// Process-unique id (renderers key their buffers by it).
    uint64_t Id() const { return id; }

    void Clear();
    /// Bounds of the vertices (zero box when empty).
    MeshBounds bounds() const;
    /// Fills `normals` with per-vertex normals averaged from the triangles.
    void RecalculateNormals();
    /// Whether the arrays fit together (normals/colours empty or one per vertex,
    /// indices a multiple of three and in range).
    bool IsValid() const;

private:
    uint64_t id;
    uint64_t version = 0;
};

/// The shared mesh of a built-in shape (built once, never changed).
const Mesh& PrimitiveMesh(PrimitiveType type);

/// A flat fan in the XZ plane from the origin: `segments` triangles spanning
/// `angleDeg` around +Z out to `radius`; centre colour fading to `edge`.
void BuildFan(Mesh& mesh, float angleDeg, float radius, int segments, const Color& centre, const Color& edge);

}  // namespace engine
