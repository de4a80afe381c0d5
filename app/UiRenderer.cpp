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

/// Corners of a local rect on screen; (u, t) per corner.
std::vector<UiBatchVertex> RectVertices(const Matrix4& m, const Rect& r, Vector2 uvLo, Vector2 uvHi, const Color& c) {
    return {Vertex(ToScreen(m, {r.xMin(), r.yMin()}), uvLo.x, uvLo.y, c),
            Vertex(ToScreen(m, {r.xMax(), r.yMin()}), uvHi.x, uvLo.y, c),
            Vertex(ToScreen(m, {r.xMax(), r.yMax()}), uvHi.x, uvHi.y, c),
            Vertex(ToScreen(m, {r.xMin(), r.yMax()}), uvLo.x, uvHi.y, c)};
}
const std::vector<uint32_t> kRectIndices{0, 1, 2, 0, 2, 3};

/// A local rect on screen, as two triangles.
void AddRect(UiBatch& batch, unsigned texture, const Matrix4& m, const Rect& r, Vector2 uvLo, Vector2 uvHi,
             const Color& c) {
    batch.Add(texture, RectVertices(m, r, uvLo, uvHi, c), kRectIndices);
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

/// The most texels a step of one pixel on screen crosses in the picture (its shrink), over
/// the mesh's triangles: 1 drawn at its size, 2 at half its size.
float TexelsPerPixel(const std::vector<UiBatchVertex>& v, const std::vector<uint32_t>& idx, float width,
                     float height) {
    float most = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const UiBatchVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // Screen offsets and texel offsets along two edges; texel = M screen, M = T S^-1.
        const float sx1 = b.x - a.x, sy1 = b.y - a.y, sx2 = c.x - a.x, sy2 = c.y - a.y;
        const float det = sx1 * sy2 - sx2 * sy1;
        if (std::abs(det) < 1e-6f) continue;
        const float tu1 = (b.u - a.u) * width, tv1 = (b.t - a.t) * height;
        const float tu2 = (c.u - a.u) * width, tv2 = (c.t - a.t) * height;
        // Columns of M: texels per pixel along the screen's x and y.
        const float m00 = (tu1 * sy2 - tu2 * sy1) / det, m10 = (tv1 * sy2 - tv2 * sy1) / det;
        const float m01 = (tu2 * sx1 - tu1 * sx2) / det, m11 = (tv2 * sx1 - tv1 * sx2) / det;
        most = std::max({most, std::hypot(m00, m10), std::hypot(m01, m11)});
    }
    return most;
}

/// Whether a draw of a picture may sample it in the atlas: inside the picture, and shrunk
/// little enough that the rasteriser's filtering stays within the picture's frame (it
/// reaches about half a pixel's step in texels past the edge, so a frame of f texels holds
/// a picture drawn down to 1 / (2 f - 1) of its size; level 3's hearts are at 1/5.7).
bool FitsAtlas(const std::vector<UiBatchVertex>& v, const std::vector<uint32_t>& idx, const Texture2D& picture) {
    constexpr float kMostTexelsPerPixel = 2 * AtlasPacker::kFrame - 1;
    return InsidePicture(v) &&
           TexelsPerPixel(v, idx, float(picture.width()), float(picture.height())) <= kMostTexelsPerPixel;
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
    Placement where = cached ? Place(*cached, image.sprite->texture, !FitsAtlas(v, mesh.indices, *image.sprite->texture))
                             : White();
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
    std::vector<UiBatchVertex> v = RectVertices(toScreen, item.rect, {uv.xMin(), 1 - uv.yMin()},
                                                {uv.xMax(), 1 - uv.yMax()}, item.FinalColor());
    Placement where = cached ? Place(*cached, raw.texture, !FitsAtlas(v, kRectIndices, *raw.texture)) : White();
    for (UiBatchVertex& p : v) where.Map(p);
    batch.Add(where.texture, v, kRectIndices);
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
