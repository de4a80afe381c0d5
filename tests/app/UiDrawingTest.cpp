/*
 * Runs the app off screen and judges it from outside: mouse events go in through its SDL input
 * handler, frames are stepped, and captured pictures or the loaded scene are checked. The click
 * tests start from the demo scene, while the others build a small canvas under a blue main camera.
 * State changes only show after frames have been stepped, so input or setup comes first, then
 * Frames, then Capture. The probes count on a 540 by 960 screen whose middle is pixel (270, 480).
 */
#include <SDL.h>

#include <fstream>

#include "TempFolder.h"
#include "app/DemoScene.h"
#include "OffscreenApp.h"
#include "app/SdlInput.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture2D.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/LevelsManager.h"

namespace vantor {
namespace {

using testing::OffscreenApp;

class UiDrawingTest : public OffscreenApp {};

TEST_F(UiDrawingTest, AMouseClickOnTheDemoButtonReachesItsListeners) {
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    Frames(2);
    engine::GameObject* go = world->Find("Canvas/Start Button");
    ASSERT_NE(go, nullptr);
    int clicks = 0;
    // The listener joins whatever the button already does when clicked, and it holds a reference
    // to the local counter, so no click may be handled after this test returns.
    go->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    engine::Vector3 centre = go->GetComponent<engine::RectTransform>()->position();
    // The button's own colour, before the press (the click itself leaves the demo).
    engine::Picture released = app.Capture();
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(centre.x);
    e.button.y = engine::Screen::height() - int(centre.y);  // window rows count from the top
    e.type = SDL_MOUSEBUTTONDOWN;
    app.input()->Handle(e);
    // The press gets a frame of its own before the release is sent, so that the held look can be
    // captured in between.
    Frames(1);
    engine::Picture pressed = app.Capture();
    e.type = SDL_MOUSEBUTTONUP;
    app.input()->Handle(e);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // While held, the button's colour is tinted darker.
    int x = int(centre.x) - 140, y = engine::Screen::height() - int(centre.y) - 30;
    // Both pictures are read at the same pixel, 140 to the left of the button's centre and 30
    // above it. Red has to fall by more than 10 steps: from 200, a pressed value of 189 passes and
    // 190 does not.
    EXPECT_LT(pressed.At(x, y)[0] + 10, released.At(x, y)[0]);
}

// The showcase's START is a real control: clicked, it leaves the demo for level 1 with
// a spy the player can walk.
TEST_F(UiDrawingTest, TheDemoStartButtonPlaysTheFirstLevel) {
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    std::vector<engine::LoadError> layerErrors;
    // The layer table is read from the asset root before the click, and a problem in it ends the
    // test here rather than showing up later as a level that fails to start.
    engine::LoadLayerTable(engine::AssetDatabase::Global().Root(), layerErrors);
    ASSERT_TRUE(layerErrors.empty());
    Frames(2);
    engine::GameObject* go = world->Find("Canvas/Start Button");
    ASSERT_NE(go, nullptr);
    engine::Vector3 centre = go->GetComponent<engine::RectTransform>()->position();
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(centre.x);
    e.button.y = engine::Screen::height() - int(centre.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    app.input()->Handle(e);
    Frames(1);
    e.type = SDL_MOUSEBUTTONUP;
    app.input()->Handle(e);
    // The cast only gives auto a pointer type. The value stays null if no manager turns up in the
    // loop, which the assertion after it reports.
    auto* levels = static_cast<VantorGame::Levels::LevelsManager*>(nullptr);
    int frames = 0;
    // Starting the level may take several frames, so this polls for up to 300 and fetches the
    // manager anew each time. It stops early once the manager exists, is at level 1 and a player
    // is in the world. On a timeout it falls through, and the checks below tell which part is
    // missing.
    for (; frames < 300; ++frames) {
        Frames(1);
        levels = VantorGame::Levels::LevelsManager::Instance();
        if (levels && levels->CurrentLevelIndex() == 1 && world->FindObjectOfType<VantorGame::Control::PlayerController>())
            break;
    }
    ASSERT_NE(levels, nullptr) << "START did not start the game";
    EXPECT_EQ(levels->LoadFailure(), "");
    EXPECT_EQ(engine::SceneManager::Of(&world.engine())->GetActiveScene().name, "Vantor-Game-Level 1");
    EXPECT_EQ(levels->CurrentLevelIndex(), 1) << "after " << frames << " frames";
    EXPECT_NE(world->FindObjectOfType<VantorGame::Control::PlayerController>(), nullptr);
    EXPECT_EQ(world->Find("Canvas/Start Button"), nullptr) << "the demo is still up";
}

TEST_F(UiDrawingTest, ARawImageShowsWhatATextureCameraSees) {
    auto* look = world.Create("Look")->AddComponent<engine::RenderSettings>();
    // With the gradient off, the main camera's plain blue is what the probe outside the image can
    // expect.
    look->look.skyGradient = false;
    engine::GameObject* camGo = world.Create("Preview Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color(1, 0, 0, 1);
    // The name is the only link between this camera and the RawImage below, so both strings must
    // stay equal. Red here against the main camera's blue tells which camera a pixel came from.
    cam->targetTexture = "Preview";
    cam->targetWidth = 32;
    cam->targetHeight = 32;
    engine::GameObject* main = world.Create("Main Camera");
    main->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0, 0, 1, 1);

    engine::GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* view = world.Create("Preview", canvas);
    auto* rt = view->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({400, 400});  // reference units: 200 pixels at 540 wide
    view->AddComponent<engine::RawImage>()->renderTexture = "Preview";
    Frames(2);
    engine::Picture shot = app.Capture();
    // The image covers columns 170 to 370 and rows 380 to 580, so (270, 480) is its middle and row
    // 200 lies well clear of it.
    const uint8_t* centre = shot.At(270, 480);
    EXPECT_GT(centre[0], 240);
    EXPECT_LT(centre[2], 15);
    const uint8_t* outside = shot.At(270, 200);
    EXPECT_GT(outside[2], 240);
}

// A picture from a file is held once, by the GPU: its pixels go after the upload, and a
// page shown again later is not decoded from the file again (a page of icons would hitch).
TEST_F(UiDrawingTest, APictureFromAFileIsDecodedOnceAndKeptOnlyOnTheGpu) {
    engine::testing::TempFolder folder;
    engine::Texture2D green(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) green.SetPixel(x, y, engine::Color(0, 1, 0, 1));
    const std::string file = (folder.path / "green.png").string();
    std::vector<uint8_t> png = green.EncodeToPNG();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadFile opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    auto picture = engine::Texture2D::LoadFile(file);
    ASSERT_TRUE(picture);

    auto* look = world.Create("Look")->AddComponent<engine::RenderSettings>();
    look->look.skyGradient = false;
    world.Create("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0, 0, 1, 1);
    engine::GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* view = world.Create("Picture", canvas);
    view->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 400});
    view->AddComponent<engine::RawImage>()->texture = picture;

    // The counter is shared by all textures, so only the difference counts. It is read after
    // LoadFile and still has to rise by one, which means the decoding waits until the picture is
    // drawn.
    const uint64_t decodes = engine::Texture2D::DecodeCount();
    Frames(2);
    EXPECT_EQ(engine::Texture2D::DecodeCount(), decodes + 1);
    EXPECT_FALSE(picture->HasPixelsInMemory()) << "the CPU copy goes once the GPU holds one";
    engine::Picture first = app.Capture();
    EXPECT_GT(first.At(270, 480)[1], 240);
    EXPECT_LT(first.At(270, 480)[2], 15);

    view->SetActive(false);
    Frames(250);  // longer than the renderer keeps pictures nobody draws
    view->SetActive(true);
    Frames(1);
    // The CPU copy went after the first upload and no new decode is counted, so the green checked
    // below has to come from the copy on the GPU.
    EXPECT_EQ(engine::Texture2D::DecodeCount(), decodes + 1) << "shown again without decoding the file";
    engine::Picture again = app.Capture();
    EXPECT_GT(again.At(270, 480)[1], 240);
    EXPECT_LT(again.At(270, 480)[2], 15);
}

}  // namespace
}  // namespace vantor
