#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

using ProjectionTest = UiTest;

TEST_F(ProjectionTest, WorldPointInFrontOfTheCameraLandsAtTheExpectedPixel) {
    Screen::SetSize(540, 960);
    GameObject* camGo = world.Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 90;
    camGo->transform()->SetPosition({0, 10, -10});
    // Straight ahead is the centre; at depth 10 with a 90° vertical view the top edge is
    // 10 units up, so 5 up is three quarters of the height. Right by the aspect likewise.
    float aspect = 540.0f / 960.0f;
    struct Case {
        Vector3 world;
        Vector2 pixel;
    } cases[] = {
        {{0, 10, 0}, {270, 480}},
        {{0, 15, 0}, {270, 720}},
        {{10 * aspect * 0.5f, 10, 0}, {405, 480}},
    };
    for (auto& c : cases) {
        Vector2 p = RectTransformUtility::WorldToScreenPoint(nullptr, c.world);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-2f);
    }

    // A marker placed at that pixel sits over the point at any canvas scale, and in
    // canvas units the same spot is the pixel divided by the scale.
    GameObject* canvas = MakeCanvas();
    GameObject* marker = MakeWidget(canvas, "Aim", {40, 40});
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, {0, 15, 0});
    marker->GetComponent<RectTransform>()->SetPosition({screen, 0});
    world.Step();
    auto corners = marker->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 270, 1e-2f);
    EXPECT_NEAR((corners[0].y + corners[2].y) * 0.5f, 720, 1e-2f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 20, 1e-2f);  // 40 canvas units at scale 0.5
    Vector2 cp = RectTransformUtility::WorldToCanvasPoint(cam, canvas->GetComponent<Canvas>(), {0, 15, 0});
    EXPECT_NEAR(cp.x, 540, 1e-2f);
    EXPECT_NEAR(cp.y, 1440, 1e-2f);
}

TEST_F(ProjectionTest, ScreenPointToLocalPointFollowsRotationAndScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* card = MakeWidget(canvas, "Card", {200, 100}, {100, 0});
    card->transform()->SetLocalEulerAngles({0, 0, 90});
    card->transform()->SetLocalScale({2, 2, 1});
    auto* rt = card->GetComponent<RectTransform>();
    Vector2 local;
    // The card's centre is at (640, 960); its local +x now points up the screen.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 1060}, nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {640, 1150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {800, 960}));
    // Turned edge-on (a card halfway through its flip) it covers nothing.
    card->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 960}, nullptr, local));
}

// A bar over a character's head: a world-space canvas stays where its Transform puts
// it, and taps reach it through the main camera.
TEST_F(ProjectionTest, WorldSpaceCanvasIsPlacedByItsTransformAndHitThroughTheCamera) {
    Screen::SetSize(540, 960);
    GameObject* camGo = world.Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->fieldOfView = 90;
    camGo->transform()->SetPosition({0, 0, -10});

    GameObject* character = world.Create("Soldier");
    character->transform()->SetPosition({0, -3, 0});
    GameObject* barGo = world.Create("HealthBar", character);
    barGo->transform()->SetLocalPosition({0, 5, 0});  // two units above the origin
    auto* barRect = barGo->AddComponent<RectTransform>();
    barRect->SetSizeDelta({4, 1});
    barGo->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    GameObject* icon = MakeWidget(barGo, "Icon", {1, 1}, {1.5f, 0});
    int clicks = 0;
    icon->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    world.Step();
    EXPECT_EQ(barGo->transform()->position(), Vector3(0, 2, 0));
    EXPECT_EQ(icon->GetComponent<RectTransform>()->position(), Vector3(1.5f, 2, 0));
    Vector2 over = RectTransformUtility::WorldToScreenPoint(nullptr, {1.5f, 2, 0});
    Tap(over);
    EXPECT_EQ(clicks, 1);
    Tap(RectTransformUtility::WorldToScreenPoint(nullptr, {-1.5f, 2, 0}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
