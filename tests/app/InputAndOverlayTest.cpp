/*
 * Hand-made SDL events go through the app's input handler, and the tests check what arrives in the
 * engine's static Input state: keys, mouse, touches and the back action. A hook on the handler
 * sees each engine event first and decides whether it goes on, which lets one test record events
 * and replay them without SDL. Because Input is shared by the whole process, the fixture clears it
 * around each test. The last test presses F1 to toggle the debug overlay and compares captured
 * pictures from before and after.
 */
#include <SDL.h>

#include <cmath>
#include <vector>

#include "app/DebugOverlay.h"
#include "app/DemoScene.h"
#include "OffscreenApp.h"
#include "app/SdlInput.h"
#include "engine/core/Screen.h"
#include "engine/render/Picture.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"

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
    // Input is cleared here too, so a key or touch a test leaves down does not outlive it.
    void TearDown() override {
        Input::Reset();
        OffscreenApp::TearDown();
    }
    // The rest of the event is zeroed, so the press carries no modifiers and is not marked as an
    // auto-repeat.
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
    // The listener captures a local by reference, so it has to go before the test returns.
    Input::onBack().RemoveListener(id);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 60;  // from the top of the window
    in.Handle(click);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top and the engine counts it up from the bottom, hence the height
    // minus 60.
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(100, float(engine::Screen::height() - 60)));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in.Handle(finger);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL gives finger positions as fractions of the window, y from the top: 0.5 across gives 270,
    // and 0.25 down is 0.75 up, giving 720, which fits a 540 by 960 screen.
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(270, 720));
}

// What a recorder is shown is everything the game got: handing the same events to a clean
// input state gives the same keys, buttons, mouse and touches; and input kept back (a replay
// playing) never reaches the game.
TEST_F(InputAndOverlayTest, WindowInputReachesTheGameOnlyAsEventsThatReplayTheSame) {
    SdlInput& in = *app.input();
    std::vector<engine::InputEvent> seen;
    // Returning true lets the event go on to the game; returning false, as further down, holds it
    // back.
    in.onInput = [&](const engine::InputEvent& e) {
        seen.push_back(e);
        return true;
    };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 120;
    down.button.y = 700;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 131;
    move.motion.y = 690;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    // Chosen to fall between pixels: 0.3333 of 540 is 179.98, so the whole-pixel check below only
    // passes if the position was rounded.
    finger.tfinger.x = 0.3333f;
    finger.tfinger.y = 0.6667f;
    // Space stays down while Return is pressed and released, so the snapshot covers a held key and
    // both edges. No frame runs in between.
    for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDLK_SPACE), down, move, finger, Key(SDL_KEYDOWN, SDLK_RETURN),
                               Key(SDL_KEYUP, SDLK_RETURN)})
        in.Handle(e);
    // Everything becomes a float so that two states compare as one vector; index 0 is Space held
    // and index 3 the left mouse button.
    auto snapshot = [] {
        std::vector<float> s = {float(Input::GetKey(KeyCode::Space)), float(Input::GetKeyDown(KeyCode::Space)),
                                float(Input::GetKeyUp(KeyCode::Return)), float(Input::GetMouseButton(0)),
                                Input::mousePosition().x, Input::mousePosition().y, float(Input::touchCount())};
        for (int i = 0; i < Input::touchCount(); ++i) {
            s.push_back(Input::GetTouch(i).position.x);
            s.push_back(Input::GetTouch(i).position.y);
            s.push_back(float(Input::GetTouch(i).phase));
        }
        return s;
    };
    const std::vector<float> live = snapshot();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(live[0], 1.0f);
    EXPECT_EQ(live[3], 1.0f);
    // Whole pixels, so the file holds exactly what the game got.
    EXPECT_EQ(Input::GetTouch(0).position.x, std::round(Input::GetTouch(0).position.x));

    // Without this reset the live state would still be in place and the comparison would pass even
    // if the replay did nothing.
    Input::Reset();
    for (const engine::InputEvent& e : seen) engine::ApplyInputEvent(world.engine(), e);
    EXPECT_EQ(snapshot(), live);

    // The replay left Space and the mouse button down, which would spoil the checks that they stay
    // up.
    Input::Reset();
    in.onInput = [](const engine::InputEvent&) { return false; };
    in.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
    in.Handle(down);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    in.onInput = nullptr;
}

TEST_F(InputAndOverlayTest, EscapeWithNothingToGoBackToQuitsTheGame) {
    SdlInput& in = *app.input();
    // A listener would take Escape as a back action, as in the first test, and no quit would be
    // requested.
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
    // The whole pictures are compared; the limit of 2000 differing pixels leaves room for the
    // moving particles.
    engine::PictureDiff d = engine::ComparePictures(before, after, 0);
    EXPECT_LT(d.pixelsOver, 2000) << "the overlay must not be drawn into the game's picture";
    // The key is released first, so the second F1 is a fresh press, and that press hides the
    // overlay again.
    app.input()->Handle(Key(SDL_KEYUP, SDLK_F1));
    app.input()->Handle(Key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(app.overlay()->visible());
}

}  // namespace
}  // namespace vantor
