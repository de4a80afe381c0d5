#pragma once
// Size of the screen (window drawable) in pixels; the app keeps it current.

namespace engine {

struct Screen {
    static int width();
    static int height();
    /// Set by the app on start and resize; tests set it to check layouts.
    static void SetSize(int w, int h);
};

}  // namespace engine
