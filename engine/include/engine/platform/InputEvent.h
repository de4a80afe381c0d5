#pragma once
// One piece of input as it reaches the game: a key, a mouse button or position, a
// touch, a UI pointer event, the back request, the application going to the background
// and back, or a new screen size. The app's window input is turned into these, so a
// recorder can keep them and a replay can feed the same ones back.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Engine;

struct InputEvent {
    enum class Kind : uint8_t {
        Key,          ///< code: KeyCode, down
        MouseButton,  ///< code: button 0-2, down
        MousePosition,///< position
        Touch,        ///< id: finger id, code: TouchPhase, position
        Pointer,      ///< id: pointer id, code: PointerAction, position
        Back,         ///< the player asked to go back
        Pause,        ///< down: the application went to the background (true) or came back
        ScreenSize,   ///< position: the drawable size in pixels
        Count
    };
    Kind kind = Kind::Key;
    int32_t code = 0;
    int64_t id = 0;
    bool down = false;
    /// Screen pixels, x right and y up from the bottom (whole pixels: recorders round them).
    Vector2 position{0};

    bool operator==(const InputEvent&) const = default;
    /// "key 1 down", "pointer 0 up at 120,300" (for divergence and error messages).
    std::string ToString() const;
};

/// Hands one event to the game: the input state, the UI event system, the back event, the
/// application pause notification or the screen size.
void ApplyInputEvent(Engine& engine, const InputEvent& event);

}  // namespace engine
