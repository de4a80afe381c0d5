#pragma once
// Runs a windowed game's frames. On the desktop that is a loop; in a browser each frame is
// one call from the page's frame callback and nothing may block, so the run's state lives
// in the loop object rather than on the stack of whoever started it.
#include <memory>

namespace vantor {

/// One run's frames and its end.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    /// Runs one frame; false once the run should end (no further frame is asked for).
    virtual bool Frame() = 0;
    /// Called once after the last frame; returns the run's exit code.
    virtual int Finish() = 0;
};

/// Calls `loop->Frame()` until it returns false, then `Finish()`, and returns its code.
/// In a browser the frames come from the page's frame callback after this has returned
/// (with 0); the loop is kept until its Finish, whose code goes to the page.
int RunMainLoop(std::unique_ptr<FrameLoop> loop);

}  // namespace vantor
