#pragma once
// Small UI pictures packed into shared pages, so a page of the interface draws its sprites
// in a few draw calls instead of one per texture switch: fewer draws for the software
// rasteriser to set up and less of its per-draw scene memory (one block for each draw
// whose texture differs from the last).
// Each picture keeps a frame of kFrame texels copied from its own edge, so bilinear
// filtering at the picture's border reads its own edge texels, as clamping to the edge of a
// texture of its own does, and never a neighbour's. llvmpipe's filtering of a shrunk
// picture reaches about half a pixel's step past its border (two texels for a picture drawn
// at a quarter of its size), so the frame is wider than the one texel filtering needs in
// principle, and draws shrunk further sample the picture's own texture (UiRenderer).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

/// Where a picture sits in the atlas: its page and its first texel (top row first).
struct AtlasSlot {
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
};

/// Shelf packing of rectangles (frame included) into square pages; no GL.
class AtlasPacker {
public:
    AtlasPacker(int pageSize, int maxPages) : size(pageSize), maxPages(maxPages) {}

    /// A place for a width x height picture, or none when it is too large or no page has room.
    std::optional<AtlasSlot> Place(int width, int height);
    /// Gives a slot back; a shelf whose slots are all back is reused from its start.
    void Free(const AtlasSlot& slot);
    int pages() const { return int(pageShelves.size()); }
    int pageSize() const { return size; }
    /// The frame of texels around each picture (see the top of this file).
    static constexpr int kFrame = 4;

private:
    struct Shelf {
        int y = 0, height = 0;
        int used = 0;  // x of the next slot
        int live = 0;  // slots given out and not back
    };
    int size, maxPages;
    std::vector<std::vector<Shelf>> pageShelves;
};

/// The atlas's GPU pages; pictures are copied in with their frames.
class UiAtlas {
public:
    /// Pages of `pageSize` texels a side, at most `maxPages` of them; pictures larger than
    /// `maxSide` stay in textures of their own.
    UiAtlas(int pageSize = 1024, int maxPages = 4, int maxSide = 256);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    /// Copies top-row-first RGBA pixels into a free place; none when the picture is larger
    /// than `maxWidth` x `maxHeight` (the atlas's own limit when 0) or the atlas is full.
    std::optional<AtlasSlot> Add(int width, int height, const uint8_t* rgba, int maxWidth = 0, int maxHeight = 0);
    void Free(const AtlasSlot& slot) { packer.Free(slot); }
    /// The GL texture of a page.
    unsigned Texture(int page) const { return page >= 0 && page < int(textures.size()) ? textures[size_t(page)] : 0; }
    int pageSize() const { return packer.pageSize(); }

private:
    AtlasPacker packer;
    int maxSide;
    std::vector<unsigned> textures;
};

/// The framed copy of a picture: (width + 2 frame) x (height + 2 frame) texels, the frame
/// repeating the nearest edge texel.
std::vector<uint8_t> FramedPixels(int width, int height, const uint8_t* rgba, int frame);

}  // namespace vantor
