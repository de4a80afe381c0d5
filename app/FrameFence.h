#pragma once
// Keeps the GL driver at most one frame behind the game. A software rasteriser draws a
// frame on its own threads after the calls that describe it return, holding every queued
// frame's commands until it is drawn; when nothing makes the game wait (a window whose
// swap does not block, as on the offscreen driver) the queue, and the memory, grow
// without end. Waiting for the frame before the last one keeps the game's work on the
// next frame overlapping the drawing of this one.

namespace vantor {

class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    /// Called once a frame is handed to the driver (after the swap): waits until the
    /// frame before it is drawn, then marks this one. Needs the frame's GL context current.
    void FrameSubmitted();
    /// Frames whose wait ran out (a second) instead of seeing the frame drawn.
    int timeouts() const { return timedOut; }

private:
    void* previous = nullptr;  // the GLsync of the last frame submitted
    int timedOut = 0;
};

}  // namespace vantor
