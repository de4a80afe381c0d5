/*
 * Packs small pictures into shared square texture pages. AtlasPacker decides positions on the CPU
 * alone, filling each page with horizontal shelves, and UiAtlas::Add turns a position into GL
 * work: it creates the page's texture if needed and uploads the picture with the border
 * FramedPixels builds. Page numbers from the packer index the texture list directly, so the two
 * must stay in step.
 */
#include "app/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "app/GlApi.h"

namespace vantor {

// Tries pages in order and opens a new one only when the earlier ones have no room. A 20 x 10
// picture takes 28 x 18 with its frame: on an empty page its slot is at (4, 4), and the next one
// on that shelf starts at x = 32.
std::optional<AtlasSlot> AtlasPacker::Place(int width, int height) {
    const int w = width + 2 * kFrame, h = height + 2 * kFrame;
    if (width <= 0 || height <= 0 || w > size || h > size) return std::nullopt;
    for (size_t p = 0;; ++p) {
        if (p == pageShelves.size()) {
            if (int(p) >= maxPages) return std::nullopt;
            pageShelves.emplace_back();
        }
        std::vector<Shelf>& shelves = pageShelves[p];
        // The lowest shelf the picture fits, wasting the least height.
        Shelf* best = nullptr;
        // A shelf may be at most twice the needed height, so an 18-texel request takes shelves of
        // 18 to 36 and small pictures do not use up tall ones.
        for (Shelf& s : shelves)
            if (s.height >= h && s.height <= h * 2 && size - s.used >= w && (!best || s.height < best->height))
                best = &s;
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (!best && size - top >= h) {
            shelves.push_back({top, h, 0, 0});
            best = &shelves.back();
        }
        if (!best) continue;
        AtlasSlot slot{int(p), best->used + kFrame, best->y + kFrame, width, height};
        best->used += w;
        ++best->live;
        return slot;
    }
}

void AtlasPacker::Free(const AtlasSlot& slot) {
    if (slot.page < 0 || slot.page >= int(pageShelves.size())) return;
    // The shelf is found by its top edge, unique within a page. Room is regained only when its
    // live count reaches 0; until then gaps stay unused. Give each slot back once, since the count
    // cannot tell slots apart.
    for (Shelf& s : pageShelves[size_t(slot.page)])
        if (slot.y - kFrame == s.y && s.live > 0) {
            if (--s.live == 0) s.used = 0;
            return;
        }
}

std::vector<uint8_t> FramedPixels(int width, int height, const uint8_t* rgba, int frame) {
    const int w = width + 2 * frame, h = height + 2 * frame;
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge rows: with frame 4 and height 10, output rows 0 to 4 read row
        // 0 and rows 13 to 17 read row 9. Width and height must be at least 1.
        const int sy = std::clamp(y - frame, 0, height - 1);
        const uint8_t* src = rgba + size_t(sy) * size_t(width) * 4;
        uint8_t* dst = out.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < frame; ++x) {
            std::memcpy(dst + size_t(x) * 4, src, 4);
            std::memcpy(dst + size_t(frame + width + x) * 4, src + size_t(width - 1) * 4, 4);
        }
        std::memcpy(dst + size_t(frame) * 4, src, size_t(width) * 4);
    }
    return out;
}

UiAtlas::UiAtlas(int pageSize, int maxPages, int maxSide) : packer(pageSize, maxPages), maxSide(maxSide) {}

UiAtlas::~UiAtlas() {
    if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
}

std::optional<AtlasSlot> UiAtlas::Add(int width, int height, const uint8_t* rgba, int maxWidth, int maxHeight) {
    // Checked before placing, so a refused picture takes up no shelf room.
    if (!rgba || width > (maxWidth > 0 ? maxWidth : maxSide) || height > (maxHeight > 0 ? maxHeight : maxSide))
        return std::nullopt;
    std::optional<AtlasSlot> slot = packer.Place(width, height);
    if (!slot) return std::nullopt;
    while (int(textures.size()) <= slot->page) {
        // Texels outside every slot are never sampled, so a new page is left unfilled.
        unsigned t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pageSize(), pageSize(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures.push_back(t);
    }
    constexpr int f = AtlasPacker::kFrame;
    std::vector<uint8_t> framed = FramedPixels(width, height, rgba, f);
    glBindTexture(GL_TEXTURE_2D, textures[size_t(slot->page)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The slot names the picture's own first texel, so the upload starts one frame width before it
    // in both directions.
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot->x - f, slot->y - f, width + 2 * f, height + 2 * f, GL_RGBA,
                    GL_UNSIGNED_BYTE, framed.data());
    return slot;
}

}  // namespace vantor
