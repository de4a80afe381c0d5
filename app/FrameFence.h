#pragma once
// Keeps the GL driver at most one frame behind the game. A software rasteriser draws a
// frame on its own threads after the calls that describe it return, holding every queued
// frame's commands until it is drawn; when nothing makes the game wait (a window whose
// swap does not block, as on the offscreen driver) the queue, and the memory, grow
// without end. Waiting for the frame before the last one keeps the game's work on the
// next frame overlapping the drawing of this one.

namespace vantor {

/// The driver calls a frame fence makes; tests hand in their own.
struct FrameSyncCalls {
    void* (*mark)();           ///< a fence after every command submitted so far
    bool (*waitDrawn)(void*);  ///< waits (up to a second) for a fence; false when it ran out
    void (*forget)(void*);     ///< deletes a fence
    void (*flush)();           ///< starts the driver on what was submitted
    /// The calls of the current GL context.
    static FrameSyncCalls Gl();
};

class FrameFence {
public:
    explicit FrameFence(FrameSyncCalls calls = FrameSyncCalls::Gl()) : calls(calls) {}
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    /// Called once a frame is handed to the driver (after the swap): waits until the
    /// frame before it is drawn, then marks this one. Needs the frame's GL context current.
    void FrameSubmitted();
    /// Frames whose wait ran out (a second) instead of seeing the frame drawn.
    int timeouts() const { return timedOut; }

private:
    FrameSyncCalls calls;
    void* previous = nullptr;  // the fence of the last frame submitted
    int timedOut = 0;
};

}  // namespace vantor
