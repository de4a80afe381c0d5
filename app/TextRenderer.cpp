/*
 * Turns UTF-8 strings into blocks of white glyphs on the GPU and hands back the texture and
 * coordinates to draw them with. Render looks a string up in a map keyed by everything that
 * changes its pixels; on a miss it sets up the one shared font through FontFor, rasterises, and
 * stores the result in the atlas or in a texture of its own. Each use stamps the entry with the
 * frame counter, which EndFrame advances and compares to drop stale entries. Measure shares the
 * font but leaves the map alone.
 */
#include "app/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace vantor {

TextRenderer::TextRenderer(std::string fontPath) : path(std::move(fontPath)) {
    ttfStarted = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfStarted) engine::Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    blocks.clear();
    // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    if (font) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
}

// Returns the shared font switched to the requested size and style, so the result holds only until
// the next call with other values. Sizes are clamped to 4..512: a request for 2 is drawn at 4.
TTF_Font* TextRenderer::FontFor(int pixelSize, bool bold, bool italic) {
    if (!ttfStarted) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    if (!font) {
        // A failed open is remembered, so the file is tried and the error logged once, not for
        // each text.
        if (reportedMissing) return nullptr;
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) {
            engine::Log::Error("cannot open font " + path + ": " + TTF_GetError() + " (text will not show)");
            reportedMissing = true;
            return nullptr;
        }
        fontSize = pixelSize;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // One face for every size: each open of the font file keeps its own tables (about
    // 200 KB for this one), and a rendered text is kept, so switching sizes is rare.
    if (pixelSize != fontSize && TTF_SetFontSize(font, pixelSize) == 0) fontSize = pixelSize;
    // A newly opened font has the normal style, which matches the initial fontStyle of 0.
    if (style != fontStyle) {
        TTF_SetFontStyle(font, style);
        fontStyle = style;
    }
    return font;
}

bool TextRenderer::HasFont() { return FontFor(16, false, false) != nullptr; }

TextBlock TextRenderer::Render(const std::string& utf8, int pixelSize, bool bold, bool italic, int wrapWidth,
                               TextAlign align) {
    if (utf8.empty()) return {};
    // Style packs bold as 1 and italic as 2, so both give 3. A negative wrap width becomes 0 and
    // shares the entry of unwrapped text.
    Key key{utf8, pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0), std::max(0, wrapWidth), int(align)};
    auto it = blocks.find(key);
    if (it == blocks.end()) {
        TTF_Font* font = FontFor(pixelSize, bold, italic);
        if (!font) return {};
        // Alignment is state of the shared font, so it is set before each rasterisation.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Color white{255, 255, 255, 255};
        // Wrapped rendering also honours line breaks, so multi-line text needs it even
        // without a width (0 wraps only at the breaks).
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, Uint32(std::max(0, wrapWidth)));
        // Failures return an empty block and store nothing, so the next call tries again.
        if (!s) return {};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!rgba) return {};
        Cached c;
        c.width = rgba->w;
        c.height = rgba->h;
        // Rows of the converted surface may be padded; copy them tightly.
        std::vector<uint8_t> pixels(size_t(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4,
                        pixels.data() + size_t(y) * rgba->w * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        // A 300 x 40 block may go into the atlas; one 600 wide is refused and gets its own texture
        // below, as does any block when the atlas is full or unset.
        if (atlas) c.slot = atlas->Add(c.width, c.height, pixels.data(), kAtlasMaxWidth, kAtlasMaxHeight);
        if (!c.slot) {
            c.texture = std::make_unique<GlTexture>();
            c.texture->Upload(c.width, c.height, pixels.data());
        }
        it = blocks.emplace(key, std::move(c)).first;
    }
    Cached& c = it->second;
    c.lastUsed = frame;
    if (c.slot) {
        const float size = float(atlas->pageSize());
        return {atlas->Texture(c.slot->page), float(c.slot->x) / size, float(c.slot->y) / size,
                float(c.width) / size, float(c.height) / size, c.width, c.height};
    }
    return {c.texture->id(), 0, 0, 1, 1, c.width, c.height};
}

std::pair<int, int> TextRenderer::Measure(const std::string& utf8, int pixelSize, bool bold, bool italic,
                                          int wrapWidth) {
    if (utf8.empty()) return {0, 0};
    TTF_Font* font = FontFor(pixelSize, bold, italic);
    if (!font) return {0, 0};
    // A single line can be sized from font metrics; wrapped or multi-line text is rasterised and
    // its surface discarded.
    if (wrapWidth <= 0 && utf8.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
        return {w, h};
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                    Uint32(std::max(0, wrapWidth)));
    if (!s) return {0, 0};
    std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

void TextRenderer::EndFrame() {
    ++frame;
    std::erase_if(blocks, [&](const auto& kv) {
        // A block last used in frame 10 goes when the counter reaches 131. Its slot is returned
        // first, to the atlas that must have issued it.
        const bool drop = frame - kv.second.lastUsed > 120;
        if (drop && kv.second.slot) atlas->Free(*kv.second.slot);
        return drop;
    });
}

}  // namespace vantor
