/*
 * Keeps the keyboard, mouse and touch state in one static record that the setters change and the
 * getters read. Held flags last until the opposite event, while down and up flags last until
 * BeginFrame clears them. BeginFrame must therefore run before a frame's events are fed in, or
 * those edges are lost. The back event is apart from this: it calls its listeners at once and
 * stores nothing.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct InputState {
    std::array<bool, size_t(KeyCode::Count)> held{}, down{}, up{};
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse{0};
    std::vector<Touch> touches;
};

InputState& State() {
    static InputState s;
    return s;
}

// Codes outside the arrays share slot 0 instead of indexing past the end.
size_t KeyIndex(KeyCode k) {
    size_t i = size_t(k);
    return i < size_t(KeyCode::Count) ? i : 0;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

bool Input::GetKey(KeyCode key) { return State().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return State().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return State().up[KeyIndex(key)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && State().mouseHeld[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().mouseDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().mouseUp[size_t(b)]; }
Vector2 Input::mousePosition() { return State().mouse; }
int Input::touchCount() { return int(State().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = State().touches;
    return index >= 0 && index < int(t.size()) ? t[size_t(index)] : Touch{};
}

Event<>& Input::onBack() {
    static Event<> ev;
    return ev;
}

void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    // Ended and cancelled touches stay readable until the next BeginFrame. The others turn
    // Stationary until a new event for that finger arrives.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;
}

void Input::SetKey(KeyCode key, bool isDown) {
    if (key == KeyCode::None) return;
    InputState& s = State();
    size_t i = KeyIndex(key);
    // Edges need a change of state, so repeated down events for a held key set nothing. A press
    // and release within one frame leave both `down` and `up` set with `held` false.
    if (isDown && !s.held[i]) s.down[i] = true;
    if (!isDown && s.held[i]) s.up[i] = true;
    s.held[i] = isDown;
}

void Input::SetMouseButton(int b, bool isDown) {
    if (!ValidButton(b)) return;
    InputState& s = State();
    size_t i = size_t(b);
    if (isDown && !s.mouseHeld[i]) s.mouseDown[i] = true;
    if (!isDown && s.mouseHeld[i]) s.mouseUp[i] = true;
    s.mouseHeld[i] = isDown;
}

void Input::SetMousePosition(const Vector2& p) { State().mouse = p; }

void Input::SetTouch(const Touch& touch) {
    auto& ts = State().touches;
    // Matching by finger id keeps one entry per finger, and an update keeps its index.
    auto it = std::find_if(ts.begin(), ts.end(), [&](const Touch& t) { return t.fingerId == touch.fingerId; });
    if (it == ts.end()) ts.push_back(touch);
    else *it = touch;
}

void Input::SendBack() { onBack().Invoke(); }

// Clears the whole record, but listeners of onBack stay registered because the event lives outside
// it.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
