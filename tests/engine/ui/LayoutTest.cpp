#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"

namespace engine::testing {
namespace {

using LayoutTest = UiTest;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, CanvasScaleFollowsScreenByMatchFactor) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0, 1},     {540, 960, 0, 0.5f},     {540, 960, 1, 0.5f},
        {2160, 1920, 0, 2},     {2160, 1920, 1, 1},      {2160, 1920, 0.5f, std::sqrt(2.0f)},
        {1080, 960, 0.5f, std::sqrt(0.5f)},
    };
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    canvas->fitWiderScreens = false;  // the blend alone; wide screens have their own test
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->size().x * c.scale, float(c.w), 1e-2f);
    }
}

// A portrait HUD (a band along the top, a pad along the bottom) in a window wider than
// the reference keeps its portrait proportions: the bands take the same share of the
// height as on a phone, and the middle of the view, where the spy stands, stays clear.
TEST_F(LayoutTest, WideWindowsScaleByTheirHeightAndKeepTheMiddleClear) {
    GameObject* canvasObject = MakeCanvas();
    auto* canvas = canvasObject->GetComponent<Canvas>();
    GameObject* top = MakeWidget(canvasObject, "TopBand", {0, 400}, {0, 0}, {0, 1}, {1, 1});
    top->GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    GameObject* pad = MakeWidget(canvasObject, "Pad", {600, 600}, {0, 0}, {0.5f, 0}, {0.5f, 0});
    pad->GetComponent<RectTransform>()->SetPivot({0.5f, 0});

    struct Case {
        int w, h;
        float match;
    } cases[] = {
        {1920, 1080, 0}, {1920, 1080, 0.5f}, {2560, 1080, 0}, {2160, 1920, 0}, {1080, 1080, 1},
    };
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        std::vector<UiDrawItem> items;
        UiLayout::Build(world.engine(), items);
        EXPECT_NEAR(canvas->scaleFactor(), float(c.h) / 1920.0f, 1e-4f);
        EXPECT_NEAR(canvas->size().y, 1920.0f, 1e-2f);
        auto topCorners = top->GetComponent<RectTransform>()->GetWorldCorners();
        auto padCorners = pad->GetComponent<RectTransform>()->GetWorldCorners();
        // Screen pixels, y up: the band ends above 3/4 of the height, the pad below 1/3.
        EXPECT_NEAR(topCorners[0].y, float(c.h) * (1.0f - 400.0f / 1920.0f), 0.5f);
        EXPECT_NEAR(padCorners[2].y, float(c.h) * (600.0f / 1920.0f), 0.5f);
        EXPECT_NEAR(topCorners[2].x - topCorners[0].x, float(c.w), 0.5f);
    }
    // A phone taller than the reference still follows the match factor.
    Screen::SetSize(1080, 2400);
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-4f);
}

// A widget pinned to the top-right corner and a stretched bar along the bottom keep
// their places in canvas units when the window changes shape.
TEST_F(LayoutTest, AnchorsPlaceWidgetsAtTwoScreenSizes) {
    GameObject* canvas = MakeCanvas();
    GameObject* corner = MakeWidget(canvas, "Corner", {100, 50}, {-20, -30}, {1, 1}, {1, 1});
    corner->GetComponent<RectTransform>()->SetPivot({1, 1});
    GameObject* bar = MakeWidget(canvas, "Bar", {-40, 80}, {0, 10}, {0, 0}, {1, 0});
    bar->GetComponent<RectTransform>()->SetPivot({0.5f, 0});

    struct Case {
        int w, h;
        Rect corner, bar;  // canvas units, origin at the canvas's lower-left
        Rect cornerScreen;
    } cases[] = {
        // Reference size: canvas == screen.
        {1080, 1920, {960, 1840, 100, 50}, {20, 10, 1040, 80}, {960, 1840, 100, 50}},
        // A wider phone at half scale: the canvas is 1080 wide and 2400 tall.
        {540, 1200, {960, 2320, 100, 50}, {20, 10, 1040, 80}, {480, 1160, 50, 25}},
    };
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        std::vector<UiDrawItem> items;
        UiLayout::Build(world.engine(), items);
        auto* crt = corner->GetComponent<RectTransform>();
        auto* brt = bar->GetComponent<RectTransform>();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ExpectRect(crt->canvasRect(), c.corner.x, c.corner.y, c.corner.width, c.corner.height);
        ExpectRect(brt->canvasRect(), c.bar.x, c.bar.y, c.bar.width, c.bar.height);
        auto wc = crt->GetWorldCorners();
        ExpectRect(Rect::MinMax(Vector2(wc[0]), Vector2(wc[2])), c.cornerScreen.x, c.cornerScreen.y,
                   c.cornerScreen.width, c.cornerScreen.height);
        EXPECT_EQ(crt->anchoredPosition(), Vector2(-20, -30));
    }
}

TEST_F(LayoutTest, NestedRectsUseTheParentRectAndItsScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeWidget(canvas, "Panel", {400, 200}, {100, 0});
    panel->transform()->SetLocalScale({2, 2, 1});
    // Fills the panel with a 10-unit inset.
    GameObject* inner = MakeWidget(panel, "Inner", {-20, -20}, {0, 0}, {0, 0}, {1, 1});
    auto* rt = inner->GetComponent<RectTransform>();
    ExpectRect(rt->rect(), -190, -90, 380, 180);
    // Panel centre at (640, 960) on screen; the inner rect is scaled by 2 around it.
    ExpectRect(rt->canvasRect(), 640 - 380, 960 - 180, 760, 360);
}

// Game code places markers by moving the Transform (Instantiate at a screen point, move
// tweens); the rect follows, and the move survives later layouts.
TEST_F(LayoutTest, TransformMovesBecomeTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* marker = MakeWidget(canvas, "Marker", {50, 50});
    auto* rt = marker->GetComponent<RectTransform>();
    marker->transform()->SetPosition({100, 200, 0});
    world.Step();
    EXPECT_NEAR(rt->anchoredPosition().x, 100 - 540, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 200 - 960, 1e-3f);
    EXPECT_NEAR(marker->transform()->position().x, 100, 1e-3f);

    GameObject* copy = world->Instantiate(marker, Vector3(300, 400, 0), Quaternion(1, 0, 0, 0), canvas->transform());
    world.Step();
    Vector3 p = copy->GetComponent<RectTransform>()->position();
    EXPECT_NEAR(p.x, 300, 1e-3f);
    EXPECT_NEAR(p.y, 400, 1e-3f);

    // At half the screen size the anchored position holds in canvas units, so the
    // marker's screen position halves.
    Screen::SetSize(540, 960);
    world.Step();
    EXPECT_NEAR(rt->position().x, 50, 1e-3f);
    EXPECT_NEAR(rt->position().y, 100, 1e-3f);
}

TEST_F(LayoutTest, DrawListIsBottomToTopAndSkipsHiddenParts) {
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 0);
    MakeWidget(high, "A", {10, 10});
    MakeWidget(low, "B", {10, 10});
    MakeWidget(low, "C", {10, 10});
    GameObject* hidden = MakeWidget(low, "Hidden", {10, 10});
    hidden->SetActive(false);
    GameObject* off = MakeWidget(low, "Off", {10, 10});
    off->GetComponent<Image>()->SetEnabled(false);
    GameObject* sub = MakeWidget(low, "Sub", {10, 10});
    sub->AddComponent<Canvas>()->SetEnabled(false);
    MakeWidget(sub, "UnderDisabledCanvas", {10, 10});

    std::vector<UiDrawItem> items;
    UiLayout::Build(world.engine(), items);
    std::vector<std::string> names;
    for (auto& i : items) names.push_back(i.graphic->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(LayoutTest, GroupAlphaMultipliesDownAndStopsAtIgnoreParentGroups) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* page = MakeWidget(canvas, "Page", {10, 10});
    page->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* leaf = MakeWidget(page, "Leaf", {10, 10});
    leaf->GetComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    GameObject* own = MakeWidget(page, "Own", {10, 10});
    auto* g = own->AddComponent<CanvasGroup>();
    g->alpha = 0.9f;
    g->ignoreParentGroups = true;

    std::vector<UiDrawItem> items;
    UiLayout::Build(world.engine(), items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[1].FinalColor().a, 0.25f * 0.8f, 1e-5f);
    EXPECT_NEAR(items[2].groupAlpha, 0.9f, 1e-5f);
    EXPECT_NEAR(CanvasGroup::EffectOn(leaf).alpha, 0.25f, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
