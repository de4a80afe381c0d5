#pragma once
// Draws the engine's UI over the 3D view: lays the canvases out, then turns each
// Image, RawImage and Text of the draw list into batched triangles in order.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/GlTexture.h"
#include "app/TextRenderer.h"
#include "app/UiAtlas.h"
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
    struct CachedTexture {
        std::weak_ptr<engine::Texture2D> source;
        std::optional<AtlasSlot> slot;  // where the picture sits in the atlas, if it does
        std::unique_ptr<GlTexture> own;  // its own texture, for pictures outside the atlas
        uint64_t version = ~0ull;
        int64_t lastUsed = 0;
    };
    /// A texture and how a picture's coordinates (u, t in 0..1) map into it.
    struct Placement {
        unsigned texture = 0;
        float u0 = 0, t0 = 0, su = 1, st = 1;
        void Map(UiBatchVertex& v) const {
            v.u = u0 + v.u * su;
            v.t = t0 + v.t * st;
        }
    };
    /// The GPU copy of a picture asset, uploaded again when its version changes; null
    /// when there is nothing to draw.
    CachedTexture* Cached(const std::shared_ptr<engine::Texture2D>& texture);
    /// Where to sample a cached picture; `clamped` when the draw needs the picture's own
    /// clamped edges (coordinates outside 0..1, or shrunk more than the atlas's frame
    /// allows): its own texture, made if needed.
    Placement Place(CachedTexture& c, const std::shared_ptr<engine::Texture2D>& texture, bool clamped);
    /// Plain colour: a white texel of the atlas, so untextured quads join the sprites' runs.
    Placement White();
    void Drop(CachedTexture& c);

    GlRenderer& gl;
    UiBatch batch;
    UiAtlas atlas;  // before the text renderer, whose blocks it holds
    TextRenderer textRenderer;
    std::optional<AtlasSlot> whiteSlot;
    bool whiteTried = false;
    std::map<const engine::Texture2D*, std::unique_ptr<CachedTexture>> textures;
    int64_t frame = 0;
};

}  // namespace vantor
