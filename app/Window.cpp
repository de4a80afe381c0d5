/*
 * Opens an SDL window with a GL context by trying context profiles in order of preference. Each
 * attempt makes a new window, and the first one that also yields a context is kept. After a failed
 * Open both pointers are null, and the size queries and SwapBuffers check for that, so they can be
 * called without a window.
 */
#include "app/Window.h"

#include <SDL.h>

namespace vantor {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o, std::string& error) {
    // Video is started only when nothing else in the process has done so already.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;

    struct Attempt {
        int profile, major, minor;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
#ifdef __EMSCRIPTEN__
    // A browser has WebGL 2, which is OpenGL ES 3.0 and nothing else.
    (void)core;
    const Attempt attempts[] = {es};
#else
    // With preferGles the order is ES 3.0, then 3.3 core; otherwise the reverse.
    const Attempt attempts[] = {o.preferGles ? es : core, o.preferGles ? core : es};
#endif
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window and the context, so they are set
        // again ahead of each attempt.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Without multisampling the renderer draws the screen straight into the window,
        // which then needs the depth buffer its own target would otherwise hold.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
        if (!window) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            continue;
        }
        context = SDL_GL_CreateContext(window);
        if (context) {
            gles = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        error = std::string("cannot create a GL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        // Nulled so that, after the last attempt, a non-null window means its context exists too.
        window = nullptr;
    }
    if (!window) return false;
    SDL_GL_MakeCurrent(window, context);
    // Adaptive vsync first, plain vsync second; offscreen drivers may refuse both.
    if (o.vsync) {
        // An interval of -1 asks for adaptive vsync; a nonzero result means it was refused.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // A failed first attempt leaves its message behind even when the second succeeds.
    error.clear();
    return true;
}

// The context goes before its window, and the nulled pointers make a second call, such as the
// destructor's, do nothing.
void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // A 1080 pixel drawable in a 540 point window gives 2; with no window the scale is 1.
    return w > 0 ? float(drawableWidth()) / float(w) : 1.0f;
}

void Window::SwapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

}  // namespace vantor
