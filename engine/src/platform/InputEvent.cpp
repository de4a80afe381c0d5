/*
 * Describes a tagged input event as text and applies it to the engine. The kinds share a few
 * fields, so `kind` decides whether `code` is a key, button, touch phase or pointer action, and
 * whether `position` is a point or a size. ApplyInputEvent passes keys, mouse, touches and back to
 * Input, pointers to EventSystem, pause to the engine and sizes to Screen.
 */
#include "engine/platform/InputEvent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

std::string InputEvent::ToString() const {
    // Coordinates are rounded to the nearest whole number: (10.6, 3.2) prints as " at 11,3".
    auto at = [&] {
        return " at " + std::to_string(int(std::lround(position.x))) + "," + std::to_string(int(std::lround(position.y)));
    };
    const char* upDown = down ? " down" : " up";
    switch (kind) {
        case Kind::Key: return "key " + std::to_string(code) + upDown;
        case Kind::MouseButton: return "mouse button " + std::to_string(code) + upDown;
        case Kind::MousePosition: return "mouse" + at();
        case Kind::Touch: return "touch " + std::to_string(id) + " phase " + std::to_string(code) + at();
        case Kind::Pointer: {
            // Any code other than Down or Up is printed as a move.
            const char* action = code == int32_t(PointerAction::Down) ? " down" : code == int32_t(PointerAction::Up) ? " up" : " move";
            return "pointer " + std::to_string(id) + action + at();
        }
        case Kind::Back: return "back";
        case Kind::Pause: return down ? "pause" : "resume";
        case Kind::ScreenSize:
            return "screen " + std::to_string(int(position.x)) + "x" + std::to_string(int(position.y));
        // With no default case the compiler can warn about a new kind that is not handled. Values
        // outside the enum also end at the fallback text.
        case Kind::Count: break;
    }
    return "unknown input";
}

void ApplyInputEvent(Engine& engine, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            Input::SetKey(KeyCode(e.code), e.down);
            break;
        case InputEvent::Kind::MouseButton:
            Input::SetMouseButton(e.code, e.down);
            break;
        case InputEvent::Kind::MousePosition:
            Input::SetMousePosition(e.position);
            break;
        case InputEvent::Kind::Touch: {
            Touch t;
            t.fingerId = e.id;
            t.position = e.position;
            t.phase = TouchPhase(e.code);
            Input::SetTouch(t);
            break;
        }
        case InputEvent::Kind::Pointer:
            // Pointer events are dropped when the engine has no EventSystem.
            if (auto* events = engine.GetSubsystem<EventSystem>())
                events->QueuePointer(int(e.id), e.position, PointerAction(e.code));
            break;
        case InputEvent::Kind::Back:
            Input::SendBack();
            break;
        case InputEvent::Kind::Pause:
            // For this kind `down` means pausing, and false means resuming.
            engine.SendApplicationPause(e.down);
            break;
        case InputEvent::Kind::ScreenSize:
            // The size travels in the float position and loses any fraction here: 1279.9 becomes
            // 1279.
            Screen::SetSize(int(e.position.x), int(e.position.y));
            break;
        case InputEvent::Kind::Count:
            break;
    }
}

}  // namespace engine
