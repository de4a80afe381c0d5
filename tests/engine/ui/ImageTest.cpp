/*
 * Each test puts an image on a fresh canvas, sets its fill, sprite or type, and checks the numbers
 * that come back. Meshes are judged by geometry alone: PopulateMesh fills a local UiMesh, whose
 * area, triangles and vertices are then compared with values worked out by hand. Checks that read
 * a vertex by index also fix the order of a quad's corners, with index 2 as the upper-right one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/RawImage.h"

namespace engine::testing {
namespace {

using ImageTest = UiTest;

TEST_F(ImageTest, FillAmountClampsToZeroOne) {
    struct Case {
        float in, out;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}};
    GameObject* canvas = MakeCanvas();
    auto* img = MakeWidget(canvas, "Ring", {100, 100})->GetComponent<Image>();
    // NaN compares false with everything, so a clamp made of plain less-than and greater-than
    // tests could let it through; it has to come out as 0.
    for (auto& c : cases) {
        img->SetFillAmount(c.in);
        EXPECT_EQ(img->fillAmount(), c.out) << c.in;
    }
}

// Area of the filled part of a 100×100 image, per method, origin and amount.
TEST_F(ImageTest, FilledMeshCoversTheFraction) {
    // The area is fill × 100 × 100, so 0.3 gives 3000. Area can't tell the origins apart, which is
    // what the two points are for: 0.3 from the left covers x from -50 to -20, so (-40, 0) is in
    // and (0, 0) is out.
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        float area;
        Vector2 inside;   // a local point that must be covered (pivot at the centre)
        Vector2 outside;  // and one that must not
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, true, 0.3f, 3000, {-40, 0}, {0, 0}},
        {Image::FillMethod::Horizontal, Image::Right, true, 0.3f, 3000, {40, 0}, {0, 0}},
        {Image::FillMethod::Vertical, Image::Top, true, 0.5f, 5000, {0, 40}, {0, -10}},
        // From the bottom clockwise: a quarter covers the lower-left quadrant.
        {Image::FillMethod::Radial360, Image::Origin360Bottom, true, 0.25f, 2500, {-20, -20}, {20, -20}},
        {Image::FillMethod::Radial360, Image::Origin360Bottom, false, 0.25f, 2500, {20, -20}, {-20, -20}},
        {Image::FillMethod::Radial360, Image::Origin360Top, true, 0.5f, 5000, {20, 0}, {-20, 0}},
        {Image::FillMethod::Radial180, Image::Origin180Bottom, true, 0.5f, 5000, {-20, 20}, {20, 20}},
        {Image::FillMethod::Radial90, Image::BottomLeft, true, 0.5f, 5000, {-40, 40}, {40, -40}},
        {Image::FillMethod::Radial360, Image::Origin360Bottom, true, 0, 0, {1000, 1000}, {0, 0}},
        {Image::FillMethod::Radial360, Image::Origin360Bottom, true, 1, 10000, {45, 45}, {60, 0}},
    };
    GameObject* canvas = MakeCanvas();
    auto* img = MakeWidget(canvas, "Fill", {100, 100})->GetComponent<Image>();
    img->type = Image::Type::Filled;
    auto covers = [](const UiMesh& m, Vector2 p) {
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
            // Twice the signed area of the triangle u, v, w: positive when w lies to the left of
            // the line from u to v, zero when it is on it.
            auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y); };
            float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            // Mixed signs mean the point is outside. Testing for a mix, not for one sign, accepts
            // both windings, and a zero counts as neither, so points on an edge are covered.
            bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) + " fill " + std::to_string(c.fill));
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.fill);
        UiMesh mesh;
        img->PopulateMesh(mesh);
        EXPECT_NEAR(mesh.Area(), c.area, 0.5f);
        // An empty fill has no inside point, so that row's (1000, 1000) is a filler and is
        // skipped. The outside check still runs and requires that no triangle touches the centre.
        if (c.fill > 0) {
            EXPECT_TRUE(covers(mesh, c.inside));
        }
        EXPECT_FALSE(covers(mesh, c.outside));
    }
}

TEST_F(ImageTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    auto tex = std::make_shared<Texture2D>(256, 128);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 50);
    GameObject* canvas = MakeCanvas();
    // The widget starts stretched over the canvas, so SetNativeSize also has to bring the anchors
    // together for the size to stop depending on the parent.
    GameObject* go = MakeWidget(canvas, "Icon", {10, 10}, {0, 0}, {0, 0}, {1, 1});
    auto* img = go->GetComponent<Image>();
    img->sprite = sprite;
    img->SetNativeSize();
    auto* rt = go->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->rect().size(), Vector2(128, 64));  // 64×32 pixels at 50 per unit

    rt->SetSizeDelta({200, 200});
    img->preserveAspect = true;
    // The 2:1 sprite is limited by the width of the 200×200 rect: 200 / 2 = 100 high, centred, so
    // y runs from -50 to 50.
    Rect r = img->GetDrawingRect();
    EXPECT_EQ(r, Rect(-100, -50, 200, 100));
    UiMesh mesh;
    img->PopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.25f, 0.25f));  // upper-right of the 64×32 region

    auto* raw = MakeWidget(canvas, "Raw", {1, 1})->AddComponent<RawImage>();
    raw->texture = tex;
    // The native size counts just the part of the texture shown: 256 × 0.5 by 128 × 1 is 128×128.
    raw->uvRect = Rect(0, 0, 0.5f, 1);
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->rect().size(), Vector2(128, 128));
}

TEST_F(ImageTest, SlicedImageKeepsItsBorders) {
    auto tex = std::make_shared<Texture2D>(30, 30);
    auto sprite = Sprite::Create(tex);
    sprite->border = {10, 10, 10, 10};
    GameObject* canvas = MakeCanvas();
    auto* img = MakeWidget(canvas, "Panel", {300, 100})->GetComponent<Image>();
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    UiMesh mesh;
    img->PopulateMesh(mesh);
    // Nine quads of four vertices each; neighbours share none, since 4×4 shared points would give
    // 16.
    EXPECT_EQ(mesh.vertices.size(), 36u);
    EXPECT_NEAR(mesh.Area(), 30000, 1e-2f);
    // The lower-left corner quad is 10×10 units and shows the 10×10 pixel corner.
    EXPECT_EQ(mesh.vertices[2].position, Vector2(-140, -40));
    // One border of 10 pixels on a texture 30 wide: 10 / 30.
    EXPECT_NEAR(mesh.vertices[2].uv.x, 1.0f / 3.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
