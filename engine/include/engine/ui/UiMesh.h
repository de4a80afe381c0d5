#pragma once
// Triangles a widget draws, in the widget's local space (pivot at the origin), with
// texture coordinates (v up). Built headless so the renderer only has to upload them.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, three per face

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Adds a quad from lower-left/upper-right corners and their texture coordinates.
    void AddQuad(const Vector2& lo, const Vector2& hi, const Vector2& uvLo, const Vector2& uvHi);
    /// Total area covered, for tests and bounds checks.
    float Area() const;
};

}  // namespace engine
