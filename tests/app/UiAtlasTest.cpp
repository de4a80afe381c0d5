#include <algorithm>
#include <string>
#include <vector>

#include "OffscreenApp.h"
#include "app/UiAtlas.h"
#include "app/UiRenderer.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

namespace vantor {
namespace {

struct Box {
    int page, x0, y0, x1, y1;  // frame included, x1/y1 past the end
};

Box Framed(const AtlasSlot& s) {
    const int f = AtlasPacker::kFrame;
    return {s.page, s.x - f, s.y - f, s.x + s.width + f, s.y + s.height + f};
}

bool Overlap(const Box& a, const Box& b) {
    return a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Pictures of mixed sizes, as a page of icons, texts and panels gives them: every one is
// placed inside a page, and no two (frames included) share a texel.
TEST(AtlasPackerTest, PicturesOfMixedSizesNeverShareATexelFrameIncluded) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
    };
    const std::vector<Case> cases = {
        {"equal icons", std::vector<std::pair<int, int>>(60, {30, 30})},
        {"tall and flat", {{16, 126}, {126, 16}, {60, 60}, {1, 1}, {126, 126}, {16, 126}, {100, 3}}},
        {"exactly a page with its frame", {{128 - 2 * AtlasPacker::kFrame, 128 - 2 * AtlasPacker::kFrame}}},
        {"growing", [] {
             std::vector<std::pair<int, int>> s;
             for (int i = 1; i < 40; ++i) s.push_back({i * 3 % 97 + 1, i * 7 % 61 + 1});
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtlasPacker packer(128, 4);
        std::vector<Box> placed;
        for (auto [w, h] : c.sizes) {
            std::optional<AtlasSlot> slot = packer.Place(w, h);
            if (!slot) continue;  // the pages are full
            EXPECT_EQ(slot->width, w);
            EXPECT_EQ(slot->height, h);
            Box b = Framed(*slot);
            EXPECT_GE(b.x0, 0);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.x1, 128);
            EXPECT_LE(b.y1, 128);
            EXPECT_LT(b.page, 4);
            for (const Box& other : placed) EXPECT_FALSE(Overlap(b, other)) << w << "x" << h;
            placed.push_back(b);
        }
        EXPECT_FALSE(placed.empty());
    }
}

TEST(AtlasPackerTest, TooLargeOrFullGivesNoPlaceAndFreedShelvesAreUsedAgain) {
    // A page two framed 30-texel pictures wide and high.
    const int page = 2 * (30 + 2 * AtlasPacker::kFrame);
    AtlasPacker packer(page, 1);
    EXPECT_FALSE(packer.Place(page - 1, 10)) << "wider than a page once framed";
    EXPECT_FALSE(packer.Place(0, 10));
    std::vector<AtlasSlot> row;
    for (int i = 0; i < 2; ++i) row.push_back(*packer.Place(30, 30));  // one shelf of two
    std::optional<AtlasSlot> below = packer.Place(30, 30);
    ASSERT_TRUE(below);
    packer.Place(30, 30);
    EXPECT_FALSE(packer.Place(30, 30)) << "one page of four";
    EXPECT_EQ(packer.pages(), 1);
    packer.Free(row[0]);
    EXPECT_FALSE(packer.Place(30, 30)) << "the shelf still holds a picture";
    packer.Free(row[1]);
    std::optional<AtlasSlot> again = packer.Place(30, 30);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, row[0].x);
    EXPECT_EQ(again->y, row[0].y);
}

TEST(FramedPixelsTest, TheFrameRepeatsTheNearestEdgeTexel) {
    // 2x1: red, green, in a frame of two: 6x5 texels, red on the left half, green on the right.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::vector<uint8_t> f = FramedPixels(2, 1, rgba, 2);
    ASSERT_EQ(f.size(), size_t(6 * 5 * 4));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t* p = &f[size_t((y * 6 + x) * 4)];
            const bool red = x < 3;
            EXPECT_EQ(p[0], red ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[1], red ? 0 : 255) << x << "," << y;
            EXPECT_EQ(p[3], 255);
        }
}

/// Sprites drawn through the real renderer: solid pictures in contrasting colours, side
/// by side in the atlas, magnified so bilinear filtering reaches their edges.
class UiAtlasDrawingTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        OffscreenApp::SetUp();
        world.Create("Look")->AddComponent<engine::RenderSettings>()->look.skyGradient = false;
        AddMainCamera({0, 0, -10}, engine::Color(0, 0, 0, 1));
        canvas = world.Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    static std::shared_ptr<engine::Texture2D> Solid(engine::Color c, int w = 4, int h = 4) {
        auto t = std::make_shared<engine::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
        t->Apply();
        return t;
    }
    /// A widget of `size` reference units centred `at` units from the canvas centre.
    engine::GameObject* Widget(const char* name, engine::Vector2 at, engine::Vector2 size) {
        engine::GameObject* go = world.Create(name, canvas);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return go;
    }
    engine::GameObject* canvas = nullptr;
};

// The sprites of a page draw in one run, plain colour and text included, and none shows a
// texel of the pictures packed next to it in the atlas.
TEST_F(UiAtlasDrawingTest, SpritesShareOneDrawAndNeverBleedIntoEachOther) {
    const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(Solid(colours[i]));
        engine::GameObject* go = Widget("Sprite", {-300.0f + 200.0f * float(i), 0}, {160, 400});
        go->AddComponent<engine::Image>()->sprite = engine::Sprite::Create(pictures.back());
    }
    Widget("Plain", {0, -500}, {600, 100})->AddComponent<engine::Image>()->color = engine::Color(1, 0, 1, 1);
    auto* label = Widget("Label", {0, 700}, {800, 200})->AddComponent<engine::Text>();
    label->text = "ATLAS";
    label->fontSize = 120;
    label->color = engine::Color(1, 1, 1, 1);
    Frames(2);
    EXPECT_EQ(app.uiRenderer()->drawCalls(), 1);
    engine::Picture shot = app.Capture();
    // Each sprite is 80x200 pixels round (270 + (-150 + 100 i), 480): every pixel of it,
    // edges included, holds its own colour alone.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int cx = 270 - 150 + 100 * i;
        int worst = 0;
        for (int y = 381; y < 580; ++y)
            for (int x = cx - 39; x < cx + 39; ++x) {
                const uint8_t* p = shot.At(x, y);
                const float want[3] = {colours[i].r, colours[i].g, colours[i].b};
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(p[k]) - int(want[k] * 255)));
            }
        EXPECT_LE(worst, 2);
    }
    const uint8_t* plain = shot.At(270, 480 + 250);
    EXPECT_GT(plain[0], 250);
    EXPECT_LT(plain[1], 5);
    EXPECT_GT(plain[2], 250);
    int white = 0;
    for (int y = 480 - 400; y < 480 - 300; ++y)
        for (int x = 100; x < 440; ++x) white += shot.At(x, y)[1] > 250 ? 1 : 0;
    EXPECT_GT(white, 500) << "the label's glyphs show";
}

// A text too large for the atlas keeps a texture of its own and still shows; texts that
// come and go (a countdown) give their places back, so new ones keep finding room.
TEST_F(UiAtlasDrawingTest, LargeTextsDrawApartAndPassingTextsGiveTheirPlaceBack) {
    TextRenderer& text = app.uiRenderer()->text();
    ASSERT_TRUE(text.HasFont());
    TextBlock first = text.Render("0", 40, false, false, 0, TextAlign::Left);
    ASSERT_NE(first.texture, 0u);
    EXPECT_LT(first.su, 1.0f) << "a short text sits in an atlas page";
    for (int i = 0; i < 3000; ++i) {
        TextBlock b = text.Render("T-" + std::to_string(i * 7919), 40, false, false, 0, TextAlign::Left);
        ASSERT_LT(b.su, 1.0f) << "text " << i << " found no room in the atlas";
        text.EndFrame();
    }
    TextBlock tall = text.Render("A\nB\nC\nD", 60, false, false, 0, TextAlign::Left);
    ASSERT_GT(tall.height, TextRenderer::kAtlasMaxHeight);
    EXPECT_NE(tall.texture, first.texture);
    EXPECT_EQ(tall.su, 1.0f);

    auto* lines = Widget("Lines", {0, 0}, {600, 900})->AddComponent<engine::Text>();
    lines->text = "A\nB\nC\nD";
    lines->fontSize = 120;
    lines->color = engine::Color(1, 1, 1, 1);
    Widget("Plain", {0, -700}, {100, 100})->AddComponent<engine::Image>();
    Frames(2);
    EXPECT_EQ(app.uiRenderer()->drawCalls(), 2);
    engine::Picture shot = app.Capture();
    int white = 0;
    for (int y = 255; y < 705; ++y)
        for (int x = 120; x < 420; ++x) white += shot.At(x, y)[1] > 250 ? 1 : 0;
    EXPECT_GT(white, 1000) << "the lines' glyphs show";
}

// Pictures turned and drawn at a third, a sixth, an eighth and a twelfth of their size next
// to an opaque neighbour in the atlas: the rasteriser's filtering reaches further past a
// shrunk picture's border than one texel, and each must still show only the picture's own
// (here transparent) edge; the smallest ones sample textures of their own.
TEST_F(UiAtlasDrawingTest, ATurnedShrunkPictureSeesNoNeighbourAtItsBorder) {
    auto red = Solid(engine::Color(1, 0, 0, 1), 192, 192);
    auto clear = Solid(engine::Color(1, 1, 1, 0), 192, 192);
    Widget("Red", {-400, 800}, {20, 20})->AddComponent<engine::Image>()->sprite = engine::Sprite::Create(red);
    const float sides[] = {128, 64, 48, 32};  // reference units; 192 texels on 64, 32, 24, 16 pixels
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* go = Widget("Turned", {-300.0f + 200.0f * float(i), 0}, {sides[i], sides[i]});
        go->transform()->SetRotation(engine::math::Euler(0, 0, 13.0f + 17.0f * float(i)));
        go->AddComponent<engine::Image>()->sprite = engine::Sprite::Create(clear);
    }
    Frames(2);
    engine::Picture shot = app.Capture();
    for (int i = 0; i < 4; ++i) {
        const int cx = 270 - 150 + 100 * i;
        int reddened = 0;
        for (int y = 420; y < 540; ++y)
            for (int x = cx - 48; x < cx + 48; ++x) reddened += shot.At(x, y)[0] > 2 ? 1 : 0;
        EXPECT_EQ(reddened, 0) << "drawn on " << sides[i] / 2 << " pixels";
    }
}

// Coordinates past a picture's edge see its edge texels stretched, as with a texture of its
// own, not the atlas's neighbouring pictures.
TEST_F(UiAtlasDrawingTest, ARawImageReachingPastItsPictureSeesItsOwnClampedEdge) {
    // Left column red, right column green; a blue picture next to it in the atlas.
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y) {
        picture->SetPixel(0, y, engine::Color(1, 0, 0, 1));
        picture->SetPixel(1, y, engine::Color(0, 1, 0, 1));
    }
    picture->Apply();
    auto neighbour = Solid(engine::Color(0, 0, 1, 1));
    Widget("Neighbour", {0, 500}, {100, 100})->AddComponent<engine::Image>()->sprite =
        engine::Sprite::Create(neighbour);
    auto* raw = Widget("Stretched", {0, 0}, {800, 200})->AddComponent<engine::RawImage>();
    raw->texture = picture;
    raw->uvRect = engine::Rect(0, 0, 3, 1);  // the right two thirds are past the edge
    Frames(2);
    engine::Picture shot = app.Capture();
    for (int x = 270 - 60; x < 270 + 195; x += 5) {
        const uint8_t* p = shot.At(x, 480);
        EXPECT_GT(p[1], 250) << x;
        EXPECT_LT(p[2], 3) << x;
        EXPECT_LT(p[0], 3) << x;
    }
}

}  // namespace
}  // namespace vantor
