#include "app/SdlInput.h"

#include <SDL.h>

#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace vantor {

using engine::Input;
using engine::KeyCode;

namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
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
    int id = 1;
    for (;; ++id) {
        bool used = false;
        for (auto& [f, p] : fingerPointers) used |= p == id;
        if (!used) break;
    }
    fingerPointers[fingerId] = id;
    return id;
}

void SdlInput::QueuePointer(int pointerId, const engine::Vector2& p, engine::PointerAction action) {
    if (auto* events = eng.GetSubsystem<engine::EventSystem>()) events->QueuePointer(pointerId, p, action);
    if (action == engine::PointerAction::Up && pointerId != MousePointer) {
        std::erase_if(fingerPointers, [&](const auto& kv) { return kv.second == pointerId; });
    }
}

void SdlInput::Poll() {
    Input::BeginFrame();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev);
}

void SdlInput::Handle(const SDL_Event& ev) {
    if (onRawEvent && onRawEvent(ev)) return;
    // Window points to drawable pixels, with y up from the bottom like the engine's screen.
    auto toScreen = [&](float x, float y) {
        float s = window.pixelScale();
        return engine::Vector2(x * s, float(engine::Screen::height()) - y * s);
    };
    switch (ev.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize)
                onResize(window.drawableWidth(), window.drawableHeight());
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) eng.SendApplicationPause(true);
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) eng.SendApplicationPause(false);
            // Minimised with the focus kept (some window managers): still the background.
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) eng.SendApplicationPause(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            eng.SendApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            eng.SendApplicationPause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = ev.type == SDL_KEYDOWN;
            KeyCode key = MapKey(ev.key.keysym.sym);
            if (down && !ev.key.repeat) {
                // Back goes to whatever page listens for it; with nothing to go back to,
                // Escape leaves the game the way closing the window does (which saves).
                if (key == KeyCode::Escape) {
                    if (Input::onBack().ListenerCount() > 0) Input::SendBack();
                    else quit = true;
                }
                if (key == KeyCode::F1 && onToggleOverlay) onToggleOverlay();
            }
            Input::SetKey(key, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            engine::Vector2 p = toScreen(float(ev.motion.x), float(ev.motion.y));
            Input::SetMousePosition(p);
            // Moves matter to the UI only while pressed (drags, sliding off a button).
            if (Input::GetMouseButton(0)) QueuePointer(MousePointer, p, engine::PointerAction::Move);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            engine::Vector2 p = toScreen(float(ev.button.x), float(ev.button.y));
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            Input::SetMousePosition(p);
            Input::SetMouseButton(MapButton(ev.button.button), down);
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
            t.position = {ev.tfinger.x * float(engine::Screen::width()),
                          (1 - ev.tfinger.y) * float(engine::Screen::height())};
            t.phase = ev.type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                      : ev.type == SDL_FINGERUP   ? engine::TouchPhase::Ended
                                                  : engine::TouchPhase::Moved;
            Input::SetTouch(t);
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
