#pragma once
// Keyboard, mouse and touch state of the current frame. The app feeds it from the
// window's events; tests set it directly. Game code polls it (space holds the pad)
// or listens to onBack (Escape / the phone's back button).
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None, Space, Escape, Return, Backspace, Tab, F1, F2, F3, F4,
    LeftArrow, RightArrow, UpArrow, DownArrow, LeftShift,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    /// Screen pixels, x right and y up from the bottom.
    Vector2 position{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down / up since the previous frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen pixels, x right and y up from the bottom.
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);

    /// Raised when the player asks to go back (Escape).
    static Event<>& onBack();

    // ---- fed by the app (and tests) ----
    /// Starts a new frame: clears the down/up edges, ends finished touches.
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(const Vector2& position);
    /// Adds or updates a touch by finger id.
    static void SetTouch(const Touch& touch);
    /// Raises onBack.
    static void SendBack();
    /// Forgets every key, button and touch (tests start clean).
    static void Reset();
};

}  // namespace engine
