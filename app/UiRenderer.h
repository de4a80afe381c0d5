#pragma once
// Draws the engine's UI over the 3D view: lays the canvases out, then turns each
// Image, RawImage and Text of the draw list into batched triangles in order.
#include <map>
#include <memory>
#include <string>

#include "app/GlTexture.h"
#include "app/TextRenderer.h"
#include "app/UiBatch.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class Texture2D;
class Image;
class RawImage;
class Text;
struct UiDrawItem;
}  // namespace engine

namespace vantor {

class GlRenderer;

class UiRenderer {
public:
    explicit UiRenderer(GlRenderer& renderer, std::string fontPath = DefaultFontPath);

    bool Init(bool gles, std::string& error);
    /// Draws every canvas of the engine into the current target of this size.
    void Draw(engine::Engine& engine, int width, int height);
    /// Draws exactly what the last Draw drew once more (its textures are still alive).
    void Redraw() { batch.Redraw(); }
    int drawCalls() const { return batch.drawCalls(); }
    TextRenderer& text() { return textRenderer; }

private:
    void DrawImage(engine::Image& image, const engine::UiDrawItem& item, const engine::Matrix4& toScreen);
    void DrawRawImage(engine::RawImage& raw, const engine::UiDrawItem& item, const engine::Matrix4& toScreen);
    void DrawText(engine::Text& text, const engine::UiDrawItem& item, const engine::Matrix4& toScreen);
    /// GL texture of a picture asset, uploaded again when its version changes.
    unsigned TextureFor(const std::shared_ptr<engine::Texture2D>& texture);

    struct CachedTexture {
        std::weak_ptr<engine::Texture2D> source;
        GlTexture gl;
        uint64_t version = ~0ull;
        int64_t lastUsed = 0;
    };
    GlRenderer& gl;
    UiBatch batch;
    TextRenderer textRenderer;
    std::map<const engine::Texture2D*, std::unique_ptr<CachedTexture>> textures;
    int64_t frame = 0;
};

}  // namespace vantor
