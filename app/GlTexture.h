#pragma once
// An RGBA texture on the GPU, filled from top-row-first pixel data (so texture
// coordinate t = 0 is the top row).
#include <cstdint>

namespace vantor {

class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    /// (Re)fills the texture; `linear` picks bilinear filtering over nearest.
    void Upload(int width, int height, const uint8_t* rgba, bool linear = true);
    unsigned id() const { return texture; }
    int width() const { return w; }
    int height() const { return h; }

private:
    unsigned texture = 0;
    int w = 0, h = 0;
};

}  // namespace vantor
