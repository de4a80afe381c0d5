#pragma once
// The F1 debug overlay (Dear ImGui): frame time, the scene hierarchy with every
// component's fields, state machines and their current states, extra panels added
// by the app (game flow flags) and the recent log. Drawn on the window only, so
// screenshots never show it.
#include <deque>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace vantor {

class DebugOverlay {
public:
    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    /// Sets up ImGui on the window's current GL context.
    bool Init(SDL_Window* window, void* glContext, bool gles);
    void Shutdown();

    bool visible() const { return shown; }
    void Toggle() { shown = !shown; }
    void SetVisible(bool v) { shown = v; }

    /// Offers a window event; true when the overlay used it (the game should not see it).
    bool HandleEvent(const SDL_Event& event);
    /// Draws the overlay over whatever is in the window's framebuffer.
    void Draw(engine::Engine& engine, float frameSeconds, int drawCalls);

    /// An extra panel drawn with ImGui calls (the app adds game-specific ones).
    void AddPanel(std::string title, std::function<void()> draw);
    /// A line always shown under the frame time (a playing replay and its frame); empty hides it.
    std::function<std::string()> statusLine;

private:
    void DrawObject(engine::GameObject* go);

    struct Panel {
        std::string title;
        std::function<void()> draw;
    };
    std::vector<Panel> panels;
    std::deque<std::string> logLines;
    std::vector<float> frameTimes;
    int logSink = -1;
    bool initialised = false;
    bool shown = false;
};

}  // namespace vantor
