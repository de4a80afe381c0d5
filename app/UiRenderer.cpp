#include "app/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/GlRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMesh.h"

namespace vantor {

using namespace engine;

namespace {

Vector2 ToScreen(const Matrix4& m, const Vector2& p) { return Vector2(m * Vector4(p.x, p.y, 0, 1)); }

UiBatchVertex Vertex(const Vector2& screen, float u, float t, const Color& c) {
    return {screen.x, screen.y, u, t, c.r, c.g, c.b, c.a};
}

/// Corners of a local rect on screen, as two triangles; (u, t) per corner.
void AddRect(UiBatch& batch, unsigned texture, const Matrix4& m, const Rect& r, Vector2 uvLo, Vector2 uvHi,
             const Color& c) {
    batch.Add(texture,
              {Vertex(ToScreen(m, {r.xMin(), r.yMin()}), uvLo.x, uvLo.y, c),
               Vertex(ToScreen(m, {r.xMax(), r.yMin()}), uvHi.x, uvLo.y, c),
               Vertex(ToScreen(m, {r.xMax(), r.yMax()}), uvHi.x, uvHi.y, c),
               Vertex(ToScreen(m, {r.xMin(), r.yMax()}), uvLo.x, uvHi.y, c)},
              {0, 1, 2, 0, 2, 3});
}

/// A world-space widget (a bar over a character) drawn flat on the screen: its local
/// axes are projected at the rect's centre, which is close enough for small widgets.
/// False when there is no camera or the widget is behind it.
bool WorldToScreen(const UiDrawItem& item, Matrix4& out) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    Vector2 c = item.rect.center();
    auto project = [&](Vector2 local) { return cam->WorldToScreenPoint(Vector3(item.localToWorld * Vector4(local, 0, 1))); };
    Vector3 o = project(c);
    if (o.z <= cam->nearClipPlane) return false;
    Vector3 ax = project(c + Vector2(1, 0)) - o;
    Vector3 ay = project(c + Vector2(0, 1)) - o;
    out = Matrix4(1.0f);
    out[0] = Vector4(ax.x, ax.y, 0, 0);
    out[1] = Vector4(ay.x, ay.y, 0, 0);
    out[3] = Vector4(o.x - ax.x * c.x - ay.x * c.y, o.y - ax.y * c.x - ay.y * c.y, 0, 1);
    return true;
}

}  // namespace

UiRenderer::UiRenderer(GlRenderer& renderer, std::string fontPath)
    : gl(renderer), textRenderer(std::move(fontPath)) {
    textRenderer.UseAtlas(&atlas);
}

bool UiRenderer::Init(bool gles, std::string& error) { return batch.Init(gles, error); }

void UiRenderer::Draw(Engine& engine, int width, int height) {
    ++frame;
    std::vector<UiDrawItem> items;
    UiLayout::Build(engine, items);
    batch.Begin(width, height);
    for (const UiDrawItem& item : items) {
        if (!item.graphic || item.FinalColor().a <= 0.001f) continue;
        Matrix4 toScreen = item.localToWorld;
        if (item.worldSpace && !WorldToScreen(item, toScreen)) continue;
        if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) DrawImage(*image, item, toScreen);
        else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) DrawRawImage(*raw, item, toScreen);
        else if (auto* text = dynamic_cast<Text*>(item.graphic)) DrawText(*text, item, toScreen);
    }
    batch.End();
    textRenderer.EndFrame();
    if (frame % 120 == 0)
        std::erase_if(textures, [&](const auto& kv) {
            std::shared_ptr<Texture2D> source = kv.second->source.lock();
            // A picture that let its pixels go would be decoded from its file again (a page
            // of icons is tens of milliseconds): its GPU copy stays while the picture lives.
            bool drop = !source || (frame - kv.second->lastUsed > 120 && source->HasPixelsInMemory());
            if (drop) Drop(*kv.second);
            return drop;
        });
}

void UiRenderer::Drop(CachedTexture& c) {
    if (c.slot) atlas.Free(*c.slot);
    c.slot.reset();
    c.own.reset();
}

UiRenderer::CachedTexture* UiRenderer::Cached(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || !texture->IsValid()) return nullptr;
    std::unique_ptr<CachedTexture>& c = textures[texture.get()];
    // A different texture at a freed one's address starts over.
    if (!c || c->source.lock() != texture) {
        if (c) Drop(*c);
        c = std::make_unique<CachedTexture>();
        c->source = texture;
    }
    if (c->version != texture->version()) {
        const std::vector<uint8_t>& rgba = texture->pixels();
        if (rgba.empty()) return nullptr;  // the file no longer decodes (logged once)
        Drop(*c);
        // Point-filtered pictures keep their own texture: the atlas pages filter bilinearly.
        if (texture->filterMode == Texture2D::FilterMode::Bilinear)
            c->slot = atlas.Add(texture->width(), texture->height(), rgba.data());
        if (!c->slot) {
            c->own = std::make_unique<GlTexture>();
            c->own->Upload(texture->width(), texture->height(), rgba.data(),
                           texture->filterMode == Texture2D::FilterMode::Bilinear);
        }
        c->version = texture->version();
        // The GPU holds the picture now; a file-backed one decodes again if it is ever
        // uploaded anew, so its CPU copy would only double the memory.
        texture->ReleasePixels();
    }
    c->lastUsed = frame;
    return c.get();
}

UiRenderer::Placement UiRenderer::Place(CachedTexture& c, const std::shared_ptr<Texture2D>& texture, bool clamped) {
    if (c.slot && !clamped) {
        const float size = float(atlas.pageSize());
        return {atlas.Texture(c.slot->page), float(c.slot->x) / size, float(c.slot->y) / size,
                float(c.slot->width) / size, float(c.slot->height) / size};
    }
    if (!c.own) {
        // Coordinates past the edge of an atlas picture: it gets a texture of its own too.
        const std::vector<uint8_t>& rgba = texture->pixels();
        if (rgba.empty()) return {};
        c.own = std::make_unique<GlTexture>();
        c.own->Upload(texture->width(), texture->height(), rgba.data(), true);
        texture->ReleasePixels();
    }
    return {c.own->id()};
}

UiRenderer::Placement UiRenderer::White() {
    if (!whiteTried) {
        const uint8_t px[4] = {255, 255, 255, 255};
        whiteSlot = atlas.Add(1, 1, px);
        whiteTried = true;
    }
    if (!whiteSlot) return {};  // UiBatch's own white texture
    const float size = float(atlas.pageSize());
    return {atlas.Texture(whiteSlot->page), (float(whiteSlot->x) + 0.5f) / size, (float(whiteSlot->y) + 0.5f) / size,
            0, 0};
}

namespace {

/// Whether every vertex samples inside the picture (0..1, with a little slack for rounding).
bool InsidePicture(const std::vector<UiBatchVertex>& v) {
    constexpr float e = 1e-4f;
    return std::all_of(v.begin(), v.end(),
                       [](const UiBatchVertex& p) { return p.u >= -e && p.u <= 1 + e && p.t >= -e && p.t <= 1 + e; });
}

}  // namespace

void UiRenderer::DrawImage(engine::Image& image, const UiDrawItem& item, const Matrix4& toScreen) {
    UiMesh mesh;
    image.PopulateMesh(mesh);
    if (mesh.indices.empty()) return;
    Color c = item.FinalColor();
    std::vector<UiBatchVertex> v;
    v.reserve(mesh.vertices.size());
    // Mesh texture coordinates count v up from the bottom; textures hold the top row first.
    for (const UiVertex& p : mesh.vertices) v.push_back(Vertex(ToScreen(toScreen, p.position), p.uv.x, 1 - p.uv.y, c));
    // A sprite whose picture is missing draws its plain colour.
    CachedTexture* cached = image.sprite ? Cached(image.sprite->texture) : nullptr;
    Placement where = cached ? Place(*cached, image.sprite->texture, !InsidePicture(v)) : White();
    for (UiBatchVertex& p : v) where.Map(p);
    batch.Add(where.texture, v, mesh.indices);
}

void UiRenderer::DrawRawImage(RawImage& raw, const UiDrawItem& item, const Matrix4& toScreen) {
    const Rect& uv = raw.uvRect;
    if (!raw.renderTexture.empty()) {
        // Render targets hold the bottom row first, like the mesh coordinates.
        unsigned tex = gl.TextureOf(raw.renderTexture);
        if (!tex) return;
        AddRect(batch, tex, toScreen, item.rect, uv.min(), uv.max(), item.FinalColor());
        return;
    }
    CachedTexture* cached = Cached(raw.texture);
    const bool inside = uv.xMin() >= 0 && uv.xMax() <= 1 && uv.yMin() >= 0 && uv.yMax() <= 1;
    Placement where = cached ? Place(*cached, raw.texture, !inside) : White();
    auto mapped = [&](float u, float t) {
        UiBatchVertex p{0, 0, u, t, 0, 0, 0, 0};
        where.Map(p);
        return Vector2(p.u, p.t);
    };
    AddRect(batch, where.texture, toScreen, item.rect, mapped(uv.xMin(), 1 - uv.yMin()),
            mapped(uv.xMax(), 1 - uv.yMax()), item.FinalColor());
}

void UiRenderer::DrawText(Text& text, const UiDrawItem& item, const Matrix4& toScreen) {
    if (text.text.empty()) return;
    const Matrix4& m = toScreen;
    float scale = glm::length(Vector3(m[0]));
    if (scale <= 0) return;
    const Rect& r = item.rect;
    bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    bool italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    int wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap ? int(std::floor(r.width * scale)) : 0;
    int size = int(std::lround(float(text.fontSize) * scale));
    if (text.resizeTextForBestFit) {
        // The largest size whose block fits the rect.
        int hi = int(std::lround(float(text.resizeTextMaxSize) * scale));
        int lo = std::max(1, int(std::lround(float(text.resizeTextMinSize) * scale)));
        size = lo;
        for (int s = hi; s >= lo; s -= std::max(1, (hi - lo) / 12)) {
            auto [w, h] = textRenderer.Measure(text.text, s, bold, italic, wrap);
            if (float(h) <= r.height * scale + 0.5f && (wrap > 0 || float(w) <= r.width * scale + 0.5f)) {
                size = s;
                break;
            }
        }
    }
    Vector2 pivot = Text::AlignmentPivot(text.alignment);
    TextAlign align = pivot.x < 0.25f ? TextAlign::Left : pivot.x > 0.75f ? TextAlign::Right : TextAlign::Center;
    TextBlock block = textRenderer.Render(text.text, size, bold, italic, wrap, align);
    if (!block.texture) return;
    float bw = float(block.width) / scale, bh = float(block.height) / scale;
    float tBottom = 1;
    if (text.verticalOverflow == VerticalWrapMode::Truncate && bh > r.height && r.height > 0) {
        // Lines below the rect are cut off.
        tBottom = r.height / bh;
        bh = r.height;
    }
    Vector2 lo{r.x + (r.width - bw) * pivot.x, r.y + (r.height - bh) * pivot.y};
    // Glyphs stay crisp when the block starts on a whole pixel.
    Vector2 screenLo = ToScreen(m, lo);
    Vector2 snapped{std::round(screenLo.x), std::round(screenLo.y)};
    lo += (snapped - screenLo) / scale;
    AddRect(batch, block.texture, m, Rect(lo.x, lo.y, bw, bh), {block.u0, block.t0 + tBottom * block.st},
            {block.u0 + block.su, block.t0}, item.FinalColor());
}

}  // namespace vantor
