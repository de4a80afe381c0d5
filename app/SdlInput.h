#pragma once
// Turns SDL window events into the engine's input state: keys, mouse and touch,
// Escape as "back", F1 toggling the debug overlay, resizes and quit.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {
class Engine;
enum class PointerAction;
struct InputEvent;
}  // namespace engine

namespace vantor {

class Window;

class SdlInput {
public:
    SdlInput(engine::Engine& engine, Window& window);

    /// Pumps every pending event; call once per frame before the engine ticks.
    void Poll();
    /// Handles one event (also fed by tests).
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return quit; }
    /// Called with the new drawable size after a resize.
    std::function<void(int, int)> onResize;
    /// Called when F1 toggles the debug overlay.
    std::function<void()> onToggleOverlay;
    /// Every event before it is handled (the debug overlay takes them).
    std::function<bool(const SDL_Event&)> onRawEvent;
    /// Every piece of input before it reaches the game; false keeps it from the game (a
    /// replay plays its own input). A recorder keeps what it is shown.
    std::function<bool(const engine::InputEvent&)> onInput;

    /// UI pointer ids: the mouse is 0, fingers take the lowest free id from 1.
    static constexpr int MousePointer = 0;

private:
    int TouchPointer(int64_t fingerId);
    void QueuePointer(int pointerId, const engine::Vector2& p, engine::PointerAction action);
    /// Hands one piece of input to the game (unless onInput keeps it back).
    void Deliver(const engine::InputEvent& event);

    // The mouse position reaches the game once a frame, after the frame's events.
    engine::Vector2 pendingMouse{0};
    engine::Vector2 deliveredMouse{-1};

    std::map<int64_t, int> fingerPointers;
    engine::Engine& eng;
    Window& window;
    bool quit = false;
};

}  // namespace vantor
