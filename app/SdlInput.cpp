/*
 * Translates SDL events into engine::InputEvent values and passes each one through Deliver, where
 * onInput may withhold it before ApplyInputEvent hands it to the engine. Poll starts the input
 * frame, drains SDL's queue through Handle, then sends the latest mouse position if it has not
 * gone out yet. A left click or a touch goes out in two forms, first as button or touch state and
 * then as a UI pointer event. Quitting is no input event: it only sets a flag that the owner reads
 * through quitRequested.
 */
#include "app/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/EventSystem.h"

namespace vantor {

using engine::Input;
using engine::KeyCode;

namespace {

KeyCode MapKey(SDL_Keycode k) {
    // Letters and digits are mapped by distance: SDLK_c lies 2 past SDLK_a and becomes KeyCode::A
    // + 2. This needs KeyCode to keep its letters, and its digits, in one unbroken ascending run.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        // Android's back button takes the same path as Escape in Handle.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        default: return KeyCode::None;
    }
}

// SDL numbers the buttons left, middle, right, while the engine wants left 0, right 1, middle 2,
// so subtracting one would swap two of them. Extra buttons give -1, which Handle does not deliver.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

SdlInput::SdlInput(engine::Engine& engine, Window& w) : eng(engine), window(w) {}

int SdlInput::TouchPointer(int64_t fingerId) {
    auto it = fingerPointers.find(fingerId);
    if (it != fingerPointers.end()) return it->second;
    // Tries 1, 2, 3 and so on until no finger holds the number: with 1 and 3 taken, a new finger
    // gets 2.
    int id = 1;
    for (;; ++id) {
        bool used = false;
        for (auto& [f, p] : fingerPointers) used |= p == id;
        if (!used) break;
    }
    fingerPointers[fingerId] = id;
    return id;
}

void SdlInput::Deliver(const engine::InputEvent& event) {
    if (onInput && !onInput(event)) return;
    engine::ApplyInputEvent(eng, event);
}

void SdlInput::QueuePointer(int pointerId, const engine::Vector2& p, engine::PointerAction action) {
    engine::InputEvent e{engine::InputEvent::Kind::Pointer, int32_t(action), pointerId};
    e.position = p;
    Deliver(e);
    // The id is freed only after the Up has gone out, and also when onInput withheld it, so a
    // later finger can take the number again. The mouse has no entry in the map.
    if (action == engine::PointerAction::Up && pointerId != MousePointer) {
        std::erase_if(fingerPointers, [&](const auto& kv) { return kv.second == pointerId; });
    }
}

void SdlInput::Poll() {
    Input::BeginFrame();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev);
    // Several motions in one frame collapse into the last position. The two fields start out
    // different, so the first Poll sends a position even if the mouse never moved.
    if (pendingMouse != deliveredMouse) {
        deliveredMouse = pendingMouse;
        Deliver({engine::InputEvent::Kind::MousePosition, 0, 0, false, pendingMouse});
    }
}

void SdlInput::Handle(const SDL_Event& ev) {
    // True means the event was taken, and then nothing below sees it, not even a quit or a resize.
    if (onRawEvent && onRawEvent(ev)) return;
    // Window points to drawable pixels, with y up from the bottom like the engine's screen.
    // Whole pixels, so a recorded run hands the game exactly what it got.
    auto toScreen = [&](float x, float y) {
        // With a scale of 2 and a screen 1200 pixels high, the window point (50, 100) becomes
        // (100, 1000).
        float s = window.pixelScale();
        return engine::Vector2(std::round(x * s), std::round(float(engine::Screen::height()) - y * s));
    };
    using engine::InputEvent;
    auto pause = [&](bool paused) { Deliver({InputEvent::Kind::Pause, 0, 0, paused}); };
    switch (ev.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The input event goes out ahead of onResize. onInput can withhold the event, but
                // onResize is called either way.
                Deliver({InputEvent::Kind::ScreenSize, 0, 0, false,
                         engine::Vector2(float(window.drawableWidth()), float(window.drawableHeight()))});
                if (onResize) onResize(window.drawableWidth(), window.drawableHeight());
            }
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause(true);
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pause(false);
            // Minimised with the focus kept (some window managers): still the background.
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = ev.type == SDL_KEYDOWN;
            KeyCode key = MapKey(ev.key.keysym.sym);
            // Key repeats are skipped, so holding Escape goes back one page and holding F1 toggles
            // the overlay once.
            if (down && !ev.key.repeat) {
                // Back goes to whatever page listens for it; with nothing to go back to,
                // Escape leaves the game the way closing the window does (which saves).
                if (key == KeyCode::Escape) {
                    if (Input::onBack().ListenerCount() > 0) Deliver({InputEvent::Kind::Back});
                    else quit = true;
                }
                if (key == KeyCode::F1 && onToggleOverlay) onToggleOverlay();
            }
            // Escape and F1 also arrive here as ordinary keys, after their special handling.
            // Releases always pass this repeat check, so a held key can end.
            if (key != KeyCode::None && !(down && ev.key.repeat)) Deliver({InputEvent::Kind::Key, int32_t(key), 0, down});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            engine::Vector2 p = toScreen(float(ev.motion.x), float(ev.motion.y));
            // Only noted here and left for Poll to send. The drag check below reads the engine's
            // button state, not SDL's.
            pendingMouse = p;
            // Moves matter to the UI only while pressed (drags, sliding off a button).
            if (Input::GetMouseButton(0)) QueuePointer(MousePointer, p, engine::PointerAction::Move);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            engine::Vector2 p = toScreen(float(ev.button.x), float(ev.button.y));
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            pendingMouse = p;
            // The position goes ahead of the button, so a click is applied where it happened and
            // not where the last frame left the mouse. Marking it as delivered keeps Poll from
            // sending it again.
            if (p != deliveredMouse) {
                deliveredMouse = p;
                Deliver({InputEvent::Kind::MousePosition, 0, 0, false, p});
            }
            if (int b = MapButton(ev.button.button); b >= 0) Deliver({InputEvent::Kind::MouseButton, b, 0, down});
            // Only the left button drives the UI pointer; the others are delivered as button state
            // alone.
            if (ev.button.button == SDL_BUTTON_LEFT)
                QueuePointer(MousePointer, p, down ? engine::PointerAction::Down : engine::PointerAction::Up);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            engine::Touch t;
            t.fingerId = int64_t(ev.tfinger.fingerId);
            // Finger positions are normalised to the window.
            t.position = {std::round(ev.tfinger.x * float(engine::Screen::width())),
                          std::round((1 - ev.tfinger.y) * float(engine::Screen::height()))};
            t.phase = ev.type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                      : ev.type == SDL_FINGERUP   ? engine::TouchPhase::Ended
                                                  : engine::TouchPhase::Moved;
            Deliver({InputEvent::Kind::Touch, int32_t(t.phase), t.fingerId, false, t.position});
            // SDL's finger id can be any 64-bit number, so the UI gets the small id instead.
            // Motion and Up find the id given at Down, and QueuePointer frees it after the Up.
            QueuePointer(TouchPointer(t.fingerId), t.position,
                         ev.type == SDL_FINGERDOWN ? engine::PointerAction::Down
                         : ev.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                   : engine::PointerAction::Move);
            break;
        }
        default:
            break;
    }
}

}  // namespace vantor
