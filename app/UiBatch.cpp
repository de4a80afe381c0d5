/*
 * Collects tinted triangles on the CPU and draws them over the current target with one shader. A
 * frame runs Begin, then Add or Quad any number of times, then End, which uploads both buffers and
 * calls DrawRuns; Init must have succeeded before. Neighbouring additions with the same texture
 * merge into a run, and each run costs one draw call. Redraw repeats the runs from the buffers
 * already uploaded.
 */
#include "app/UiBatch.h"

#include "app/GlApi.h"

#include "app/GlShaders.h"

namespace vantor {

UiBatch::~UiBatch() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (white) glDeleteTextures(1, &white);
}

bool UiBatch::Init(bool gles, std::string& error) {
    if (!program.Build(shaders::UiVertex, shaders::UiFragment, gles, error)) {
        error = "ui " + error;
        return false;
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the attribute layout and the index buffer binding, so drawing later
    // needs only this one bind. Offsets 0, 8 and 16 are position, texture coordinates and colour
    // within the 32-byte vertex.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(UiBatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    // A single white texel stands in for texture 0, so plain shapes go through the same shader as
    // textured ones.
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UiBatch::Begin(int w, int h) {
    // Sizes below 1 become 1, so the screen size handed to the shader is never zero.
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    vertices.clear();
    indices.clear();
    runs.clear();
    calls = 0;
}

void UiBatch::Add(unsigned texture, const std::vector<UiBatchVertex>& v, const std::vector<uint32_t>& idx) {
    if (v.empty() || idx.empty()) return;
    unsigned tex = texture ? texture : white;
    // Callers index from 0 within their own vertices; adding the base shifts them. After one quad
    // the base is 4, so 0, 1, 2 become 4, 5, 6.
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    // Only the last run can grow, which keeps the drawing order: textures A, B, A make three runs,
    // not two.
    if (runs.empty() || runs.back().texture != tex) runs.push_back({tex, indices.size(), 0});
    for (uint32_t i : idx) indices.push_back(base + i);
    runs.back().count += idx.size();
}

void UiBatch::Quad(unsigned texture, engine::Vector2 lo, engine::Vector2 hi, engine::Vector2 uvLo,
                   engine::Vector2 uvHi, const engine::Color& c) {
    // uvLo belongs to the lower-left corner, uvHi to the upper-right one.
    Add(texture,
        {{lo.x, lo.y, uvLo.x, uvLo.y, c.r, c.g, c.b, c.a},
         {hi.x, lo.y, uvHi.x, uvLo.y, c.r, c.g, c.b, c.a},
         {hi.x, hi.y, uvHi.x, uvHi.y, c.r, c.g, c.b, c.a},
         {lo.x, hi.y, uvLo.x, uvHi.y, c.r, c.g, c.b, c.a}},
        {0, 1, 2, 0, 2, 3});
}

void UiBatch::End() {
    if (runs.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiBatchVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    DrawRuns();
}

// Call it after End and before the next Begin or Add, because Begin empties the runs and Add would
// extend them past the uploaded data.
void UiBatch::Redraw() {
    // The buffers still hold what End uploaded; the runs name the same textures.
    if (runs.empty()) return;
    const int drawn = calls;
    DrawRuns();
    calls = drawn;  // the frame's figure stays what the frame drew
}

void UiBatch::DrawRuns() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    program.Set("uScreen", engine::Vector2(float(width), float(height)));
    program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    for (const Run& r : runs) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        // With an index buffer bound, the pointer argument is a byte offset: a run starting at
        // index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(r.firstIndex * sizeof(uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    // Blending is switched off again, but depth testing and culling stay off, so later 3D drawing
    // must enable what it needs.
    glDisable(GL_BLEND);
}

}  // namespace vantor
