#pragma once
// Batched 2D drawing over the 3D view: tinted, textured triangles in screen pixels
// (origin bottom-left, y up), drawn in the order they were added. Runs that share a
// texture go in one draw call.
#include <vector>

#include "app/GlProgram.h"
#include "engine/core/Math.h"

namespace vantor {

struct UiBatchVertex {
    float x, y;  // screen pixels
    float u, t;  // texture coordinates, t = 0 at the top row of the texture data
    float r, g, b, a;
};

class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool Init(bool gles, std::string& error);
    /// Starts a batch for a target of this size.
    void Begin(int width, int height);
    /// Adds triangles (three indices each) with a texture (0: plain colour).
    void Add(unsigned texture, const std::vector<UiBatchVertex>& vertices, const std::vector<uint32_t>& indices);
    /// A rectangle with corners lo/hi in pixels and texture coordinates per corner.
    void Quad(unsigned texture, engine::Vector2 lo, engine::Vector2 hi, engine::Vector2 uvLo, engine::Vector2 uvHi,
              const engine::Color& colour);
    /// Draws everything added since Begin.
    void End();
    /// Draws what the last End drew once more, into the current target.
    void Redraw();
    int drawCalls() const { return calls; }

private:
    void DrawRuns();
    struct Run {
        unsigned texture;
        size_t firstIndex;
        size_t count;
    };
    GlProgram program;
    unsigned vao = 0, vbo = 0, ibo = 0, white = 0;
    std::vector<UiBatchVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;
    int width = 1, height = 1;
    int calls = 0;
};

}  // namespace vantor
