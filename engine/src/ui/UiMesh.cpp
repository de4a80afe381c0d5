/*
 * Builds indexed triangle lists out of quads and measures the area they cover.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace engine {

void UiMesh::AddQuad(const Vector2& lo, const Vector2& hi, const Vector2& uvLo, const Vector2& uvHi) {
    // Indices count from the vertices already present: with four in the mesh, the new quad uses 4,
    // 5, 6 and 6, 7, 4.
    auto base = uint32_t(vertices.size());
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}});
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

float UiMesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector2 a = vertices[indices[i]].position;
        Vector2 b = vertices[indices[i + 1]].position;
        Vector2 c = vertices[indices[i + 2]].position;
        // The absolute value makes winding irrelevant; overlapping triangles count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace engine
