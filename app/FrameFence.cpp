#include "app/FrameFence.h"

#include "app/GlApi.h"

namespace vantor {

FrameSyncCalls FrameSyncCalls::Gl() {
#ifdef __EMSCRIPTEN__
    // A browser paces its frames itself, and WebGL allows no waiting on a fence.
    return {[]() -> void* { return nullptr; }, [](void*) { return true; }, [](void*) {}, [] {}};
#else
    return {
        []() -> void* { return glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); },
        [](void* sync) {
            return glClientWaitSync(static_cast<GLsync>(sync), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000)) !=
                   GL_TIMEOUT_EXPIRED;
        },
        [](void* sync) { glDeleteSync(static_cast<GLsync>(sync)); },
        [] { glFlush(); },
    };
#endif
}

FrameFence::~FrameFence() {
    if (previous) calls.forget(previous);
}

void FrameFence::FrameSubmitted() {
    if (previous) {
        if (!calls.waitDrawn(previous)) ++timedOut;
        calls.forget(previous);
    }
    previous = calls.mark();
    // The swap need not submit anything (an off-screen window's does not): start drawing now.
    calls.flush();
}

}  // namespace vantor
