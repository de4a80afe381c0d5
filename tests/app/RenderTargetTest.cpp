/*
 * Renders small scenes offscreen and reads single pixels back, to check cameras that draw into
 * named textures, copies of the screen into a texture, and blending of transparent boxes. The
 * tests put cameras and unlit boxes into the fixture's world, run it with Frames, then fetch a
 * texture through ReadTexture or the screen through Capture. A change to a camera or box needs
 * another Frames call before it shows, while a screen copy can be read at once. The sky gradient
 * is off throughout, so a pixel that no box covers has the camera's background colour.
 */
#include "app/GlRenderer.h"

#include <vector>

#include "OffscreenApp.h"
#include "engine/core/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

using engine::Camera;
using engine::Color;
using engine::MeshRenderer;
using testing::OffscreenApp;

class RenderTargetTest : public OffscreenApp {
protected:
    // Rotation stays at its default, which looks along +z: a camera at z = -3 has a box at z = 0
    // straight ahead. The caller adds the tag or the target texture.
    Camera* AddCamera(const char* name, const engine::Vector3& pos, const Color& background) {
        engine::GameObject* go = world.Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    // Unlit, so the pixels read back are the material's own colour and the scene needs no light.
    MeshRenderer* AddBox(const engine::Vector3& pos, const Color& colour) {
        engine::GameObject* go = world.Create("Box");
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->material.color = colour;
        r->material.unlit = true;
        return r;
    }
    // Compares red, green and blue; alpha is left out, so a test that cares about it checks px[3]
    // itself.
    static bool Near(const uint8_t* px, int r, int g, int b, int tol = 3) {
        return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
    }
};

TEST_F(RenderTargetTest, ATextureCameraDrawsIntoItsNamedTextureNotTheScreen) {
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.fog = false;
    Camera* screenCam = AddCamera("Main Camera", {0, 0, -5}, Color(0, 0, 1, 1));
    screenCam->gameObject()->tag = "MainCamera";
    // Stands 100 units to the side of the screen camera, so neither camera has the other's subject
    // in view. The alpha of 0.5 becomes 0.5 * 255 = 127.5, hence the 128 within 2 expected below.
    Camera* preview = AddCamera("Preview Camera", {100, 0, -3}, Color(1, 0, 0, 0.5f));
    preview->targetTexture = "Preview";
    // Width and height differ so that swapping them would fail the size checks.
    preview->targetWidth = 64;
    preview->targetHeight = 32;
    AddBox({100, 0, 0}, Color(1, 1, 1, 1));
    Frames(2);

    engine::Picture tex;
    ASSERT_TRUE(app.renderer()->ReadTexture("Preview", tex));
    ASSERT_EQ(tex.width, 64);
    ASSERT_EQ(tex.height, 32);
    EXPECT_TRUE(Near(tex.At(32, 16), 255, 255, 255)) << "the box in the middle";
    EXPECT_TRUE(Near(tex.At(1, 1), 255, 0, 0)) << "the background at the corner";
    EXPECT_NEAR(tex.At(1, 1)[3], 128, 2) << "a texture keeps the background's alpha";
    EXPECT_NE(app.renderer()->TextureOf("Preview"), 0u);

    engine::Picture screen = app.Capture();
    ASSERT_EQ(screen.width, 540);
    EXPECT_TRUE(Near(screen.At(270, 480), 0, 0, 255)) << "the screen camera sees only its blue background";
}

TEST_F(RenderTargetTest, ScreenCaptureCopiesIntoATexture) {
    AddCamera("Main Camera", {0, 0, -5}, Color(0, 1, 0, 1));
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    Frames(1);
    auto* rs = world->GetSubsystem<engine::RenderSystem>();
    ASSERT_TRUE(rs->CaptureScreenToTexture("Shot"));
    engine::Picture tex;
    ASSERT_TRUE(app.renderer()->ReadTexture("Shot", tex));
    EXPECT_EQ(tex.width, 540);
    EXPECT_TRUE(Near(tex.At(10, 10), 0, 255, 0));
    // One copy into a new texture counts as one version of its content.
    EXPECT_EQ(rs->textures().Find("Shot")->contentVersion, 1u);
}

// A texture camera that sees nothing is not cleared again while its texture still holds
// that clear: what else writes the texture, a new background and a frame that drew
// something must all be followed by the clear.
TEST_F(RenderTargetTest, ATextureCameraThatSeesNothingShowsItsBackgroundAfterEveryChange) {
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.fog = false;
    AddCamera("Main Camera", {0, 0, -5}, Color(0, 1, 0, 1))->gameObject()->tag = "MainCamera";
    Camera* preview = AddCamera("Preview Camera", {100, 0, -3}, Color(1, 0, 0, 1));
    // The screen's size, so that a copy of the screen lands in the same texture.
    preview->targetTexture = "Preview";
    preview->targetWidth = 540;
    preview->targetHeight = 960;
    // Gives an empty vector when the width is not 540, so the comparison fails instead of reading
    // a pixel outside a smaller picture.
    auto centre = [&] {
        engine::Picture tex;
        EXPECT_TRUE(app.renderer()->ReadTexture("Preview", tex));
        if (tex.width != 540) return std::vector<int>{};
        const uint8_t* px = tex.At(270, 480);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    using Rgb = std::vector<int>;
    // The second frame is one where the clear may be skipped, so the copy below meets a camera
    // that already relies on its earlier clear.
    Frames(2);
    EXPECT_EQ(centre(), (Rgb{255, 0, 0})) << "the background";

    auto* rs = world->GetSubsystem<engine::RenderSystem>();
    // No frame runs between the copy and the read, so the green is still there; the next frame has
    // to notice the foreign write and clear to red.
    ASSERT_TRUE(rs->CaptureScreenToTexture("Preview"));
    EXPECT_EQ(centre(), (Rgb{0, 255, 0})) << "the screen copied in";
    Frames(1);
    EXPECT_EQ(centre(), (Rgb{255, 0, 0})) << "the camera's clear over the copy";

    preview->backgroundColor = Color(0, 0, 1, 1);
    Frames(1);
    EXPECT_EQ(centre(), (Rgb{0, 0, 255})) << "a new background";

    MeshRenderer* box = AddBox({100, 0, 0}, Color(1, 1, 1, 1));
    Frames(1);
    EXPECT_EQ(centre(), (Rgb{255, 255, 255})) << "the box it sees";
    // The background is the same blue as at the last clear, but the texture now holds the box, so
    // an unchanged colour alone must not skip the clear.
    box->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(centre(), (Rgb{0, 0, 255})) << "the background once the box is gone";
    Frames(1);
    EXPECT_EQ(centre(), (Rgb{0, 0, 255})) << "and the frame after";

    // The height stays 960, so the texture becomes 64 by 960. centre() would return an empty
    // vector at this width, hence the direct read.
    preview->targetWidth = 64;
    Frames(1);
    engine::Picture tex;
    ASSERT_TRUE(app.renderer()->ReadTexture("Preview", tex));
    ASSERT_EQ(tex.width, 64);
    EXPECT_TRUE(Near(tex.At(32, 16), 0, 0, 255)) << "a resized texture is cleared";
}

TEST_F(RenderTargetTest, TransparentMaterialsBlendOverWhatIsBehind) {
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.fog = false;
    AddCamera("Main Camera", {0, 0, -5}, Color(0, 0, 0, 1));
    // A wide blue backdrop at z = 2, behind the glass at z = 0 as seen from z = -5.
    AddBox({0, 0, 2}, Color(0, 0, 1, 1))->gameObject()->transform()->SetLocalScale({20, 20, 1});
    MeshRenderer* glass = AddBox({0, 0, 0}, Color(1, 0, 0, 0.5f));
    glass->material.transparent = true;
    Frames(1);
    engine::Picture screen = app.Capture();
    // Half red over blue gives 0.5 * 255 = 127.5 in both channels. The camera's background is
    // black, so blending with that instead of the backdrop would leave blue at 0.
    EXPECT_TRUE(Near(screen.At(270, 480), 128, 0, 127, 3)) << int(screen.At(270, 480)[0]) << ","
                                                            << int(screen.At(270, 480)[2]);
}

}  // namespace
}  // namespace vantor
