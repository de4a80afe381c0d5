#pragma once
// The game window and its OpenGL context (3.3 core, or OpenGL ES 3.0 where that is
// all the driver offers). Works with SDL_VIDEODRIVER=offscreen and no display.
#include <string>

struct SDL_Window;

namespace vantor {

struct WindowOptions {
    std::string title = "Vantor";
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Hidden windows still render (screenshots, tests).
    bool hidden = false;
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 first (phones; also checks the ES path on a desktop).
    bool preferGles = false;
    /// A depth buffer on the window, for frames drawn straight into it (no multisampling).
    bool depth = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current; false with `error` set on failure.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window != nullptr; }

    /// Size of the drawable in pixels (larger than the window on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Pixels per window point (for mapping mouse positions).
    float pixelScale() const;
    /// Whether the context is OpenGL ES (shaders use the ES dialect).
    bool isGles() const { return gles; }
    void SwapBuffers();
    SDL_Window* handle() const { return window; }
    void* glContext() const { return context; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
};

}  // namespace vantor
