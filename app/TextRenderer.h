#pragma once
// Text to textures with SDL2_ttf and a font holding both Chinese and Latin glyphs.
// Each distinct (text, size, style, wrap width, alignment) is rendered once into a
// texture of white glyphs and kept while it is used; tinting happens when drawn.
// Blocks that fit go into the UI's atlas, so texts and sprites share draw calls.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/GlTexture.h"
#include "app/UiAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace vantor {

/// The font used when a text names none.
inline constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

enum class TextAlign { Left, Center, Right };

struct TextBlock {
    unsigned texture = 0;  // 0 for empty text or a missing font
    // The block's corner in the texture and its size there, in texture coordinates.
    float u0 = 0, t0 = 0, su = 1, st = 1;
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(std::string fontPath = DefaultFontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The rendered block; lines wrap at `wrapWidth` pixels when it is above 0.
    TextBlock Render(const std::string& utf8, int pixelSize, bool bold, bool italic, int wrapWidth,
                     TextAlign align);
    /// Size in pixels the block would take, without keeping a texture.
    std::pair<int, int> Measure(const std::string& utf8, int pixelSize, bool bold, bool italic, int wrapWidth);
    /// Drops blocks not used for a while; call once a frame.
    void EndFrame();
    /// Whether the font could be opened.
    bool HasFont();
    /// Places new blocks in this atlas when they fit (it must outlive the renderer's blocks).
    void UseAtlas(UiAtlas* a) { atlas = a; }
    /// Widest and tallest block the atlas takes; larger ones keep a texture of their own.
    static constexpr int kAtlasMaxWidth = 510, kAtlasMaxHeight = 160;

private:
    TTF_Font* FontFor(int pixelSize, bool bold, bool italic);

    struct Cached {
        std::unique_ptr<GlTexture> texture;  // when not in the atlas
        std::optional<AtlasSlot> slot;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int, int>;  // text, size, style, wrap, align
    std::string path;
    TTF_Font* font = nullptr;  // set to the size and style of each use
    int fontSize = 0, fontStyle = 0;
    std::map<Key, Cached> blocks;
    int64_t frame = 0;
    UiAtlas* atlas = nullptr;
    bool ttfStarted = false;
    bool reportedMissing = false;
};

}  // namespace vantor
