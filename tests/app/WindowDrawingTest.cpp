// Without multisampling the screen is drawn straight into the window, and a capture draws
// the kept frame again into the off-screen target: the capture and a frame drawn the old
// way through the target hold the same pixels, and so does the window, but for the
// rounding of a few blended pixels (its colour buffer has no alpha, which gives the
// rasteriser's blending another path).
#include <cstdlib>
#include <string>

#include "OffscreenApp.h"
#include "app/DemoScene.h"
#include "app/GlRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace vantor {
namespace {

using engine::Picture;

// Pixels whose colour channels differ by more than `tolerance` (the window has no alpha
// of its own).
int ColourDifferences(const Picture& a, const Picture& b, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height) return -1;
    int differ = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        for (size_t c = i; c < i + 3; ++c)
            if (std::abs(int(a.pixels[c]) - int(b.pixels[c])) > tolerance) {
                ++differ;
                break;
            }
    return differ;
}

class WindowDrawingTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        Open(false, 1);  // a run without multisampling gets a window with a depth buffer
        gl = app.renderer();
        ASSERT_NE(gl, nullptr);
        // The showcase: lit and unlit meshes, blob shadows, the sky, particles and the UI.
        ASSERT_TRUE(LoadDemoScene(world.engine()));
        Frames(30);
    }
    // One frame drawn as App::Frame draws it, without the swap, so the window still holds it.
    void DrawFrame(float dt) {
        gl->SetWindowSize(width, height);
        world.engine().Tick(dt);
    }
    engine::RenderSystem& renderSystem() { return *world.engine().GetSubsystem<engine::RenderSystem>(); }
    GlRenderer* gl = nullptr;
    int width = 540, height = 960;
};

TEST_F(WindowDrawingTest, TheWindowTheCaptureAndTheTargetHoldTheSameFrame) {
    Picture first = app.Capture();
    width = first.width;
    height = first.height;
    ASSERT_GT(width, 0);

    DrawFrame(0);
    ASSERT_TRUE(gl->drewToWindow());
    Picture window;
    ASSERT_TRUE(gl->ReadWindow(window));
    Picture captured = app.Capture();
    EXPECT_EQ(ColourDifferences(window, captured, 2), 0);
    EXPECT_LT(ColourDifferences(window, captured), width * height / 1000);
    // What the game copies into a render texture is the same frame again.
    ASSERT_TRUE(renderSystem().CaptureScreenToTexture("Shot"));
    Picture copied;
    ASSERT_TRUE(gl->ReadTexture("Shot", copied));
    EXPECT_EQ(ColourDifferences(copied, captured), 0);

    // The same frame (no time passes) drawn through the off-screen target, as with
    // multisampling, gives the same picture.
    gl->SetDrawToWindow(false);
    DrawFrame(0);
    ASSERT_FALSE(gl->drewToWindow());
    Picture throughTarget = app.Capture();
    EXPECT_EQ(ColourDifferences(throughTarget, captured), 0);
    // Something is drawn at all: the showcase is not one flat colour.
    int varied = 0;
    for (size_t i = 4; i < captured.pixels.size(); i += 4) varied += captured.pixels[i] != captured.pixels[0];
    EXPECT_GT(varied, 1000);
}

// A capture asked for after the frame's meshes changed or went (game code mid-update: a
// vision cone is rebuilt every frame) draws the frame as it was, from the GPU's copy.
TEST_F(WindowDrawingTest, ACaptureAfterTheMeshesChangedOrWentStillDrawsTheFrame) {
    Picture first = app.Capture();
    width = first.width;
    height = first.height;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::GameObject* card = world.Create("Card");
    const engine::Transform* eye = camera->transform();
    card->transform()->SetPosition(eye->position() + eye->forward() * 3.0f);
    auto* renderer = card->AddComponent<engine::MeshRenderer>();
    renderer->material.color = engine::Color(1, 0, 1, 1);
    renderer->material.unlit = true;
    engine::Mesh& mesh = renderer->EditableMesh();
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    mesh.RecalculateNormals();
    DrawFrame(0);
    ASSERT_TRUE(gl->drewToWindow());
    Picture window;
    ASSERT_TRUE(gl->ReadWindow(window));
    for (engine::Vector3& v : mesh.vertices) v *= 0.25f;
    mesh.MarkChanged();
    world.engine().DestroyImmediate(card);
    gl->SetMultisampling(4);  // a setting changed before the capture does not change the frame
    Picture captured = app.Capture();
    EXPECT_EQ(ColourDifferences(window, captured, 2), 0);
    // The card is in the frame: magenta where the showcase has none.
    int magenta = 0;
    for (size_t i = 0; i < captured.pixels.size(); i += 4)
        magenta += captured.pixels[i] == 255 && captured.pixels[i + 1] == 0 && captured.pixels[i + 2] == 255;
    EXPECT_GT(magenta, 1000);
}

struct PathCase {
    const char* name;
    int samples;
    bool sameSize;
    bool allowed;
    bool toWindow;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class WindowPathTest : public WindowDrawingTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(WindowPathTest, GoesStraightToTheWindowOnlyWithOneSampleAtTheWindowsSize) {
    const PathCase& c = GetParam();
    Picture before = app.Capture();
    width = before.width;
    height = before.height;
    gl->SetMultisampling(c.samples);
    gl->SetDrawToWindow(c.allowed);
    if (!c.sameSize) gl->SetScreenSize(width / 2, height / 2);
    DrawFrame(1.0f / 60.0f);
    EXPECT_EQ(gl->drewToWindow(), c.toWindow);
    // Whichever way it went, the frame can be captured and shown.
    Picture shot = app.Capture();
    EXPECT_EQ(shot.width, c.sameSize ? width : width / 2);
    EXPECT_FALSE(shot.empty());
    ASSERT_TRUE(app.Frame(1.0f / 60.0f));
    EXPECT_FALSE(app.Capture().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowPathTest,
                         ::testing::Values(PathCase{"OneSample", 1, true, true, true},
                                           PathCase{"FourSamples", 4, true, true, false},
                                           PathCase{"ScreenSmallerThanTheWindow", 1, false, true, false},
                                           PathCase{"KeptInTheTarget", 1, true, false, false}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// A run fixed to multisampling opens its window without a depth buffer: turned down to one
// sample later, it keeps drawing through the target and presenting the copy.
class MultisampledRunTest : public testing::OffscreenApp {};

TEST_F(MultisampledRunTest, AWindowWithoutDepthKeepsDrawingThroughTheTarget) {
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    app.renderer()->SetMultisampling(1);
    Frames(3);
    EXPECT_FALSE(app.renderer()->drewToWindow());
    EXPECT_FALSE(app.Capture().empty());
}

}  // namespace
}  // namespace vantor
