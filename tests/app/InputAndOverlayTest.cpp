#include <SDL.h>

#include "app/DebugOverlay.h"
#include "app/DemoScene.h"
#include "OffscreenApp.h"
#include "app/SdlInput.h"
#include "engine/core/Screen.h"
#include "engine/render/Picture.h"
#include "engine/platform/Input.h"

namespace vantor {
namespace {

using engine::Input;
using engine::KeyCode;
using testing::OffscreenApp;

class InputAndOverlayTest : public OffscreenApp {
protected:
    void SetUp() override {
        OffscreenApp::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        OffscreenApp::TearDown();
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
};

TEST_F(InputAndOverlayTest, KeysMouseAndTouchReachTheEngineInput) {
    SdlInput& in = *app.input();
    int backs = 0;
    int id = Input::onBack().AddListener([&] { ++backs; });
    in.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    in.Handle(Key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    in.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(in.quitRequested());
    Input::onBack().RemoveListener(id);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 60;  // from the top of the window
    in.Handle(click);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(100, float(engine::Screen::height() - 60)));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in.Handle(finger);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(270, 720));
}

TEST_F(InputAndOverlayTest, EscapeWithNothingToGoBackToQuitsTheGame) {
    SdlInput& in = *app.input();
    ASSERT_EQ(Input::onBack().ListenerCount(), 0);
    in.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(in.quitRequested());
}

TEST_F(InputAndOverlayTest, F1TogglesTheOverlayWhichNeverShowsInCaptures) {
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    Frames(3);
    engine::Picture before = app.Capture();
    ASSERT_NE(app.overlay(), nullptr);
    EXPECT_FALSE(app.overlay()->visible());
    app.input()->Handle(Key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_TRUE(app.overlay()->visible());
    world.engine().MakeCurrent();
    Frames(1);
    // Particles move between frames; compare away from the sparks.
    engine::Picture after = app.Capture();
    engine::PictureDiff d = engine::ComparePictures(before, after, 0);
    EXPECT_LT(d.pixelsOver, 2000) << "the overlay must not be drawn into the game's picture";
    app.input()->Handle(Key(SDL_KEYUP, SDLK_F1));
    app.input()->Handle(Key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(app.overlay()->visible());
}

}  // namespace
}  // namespace vantor
