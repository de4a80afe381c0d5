#include "app/FrameFence.h"

#include "app/GlApi.h"

namespace vantor {

FrameFence::~FrameFence() {
#ifndef __EMSCRIPTEN__
    if (previous) glDeleteSync(static_cast<GLsync>(previous));
#endif
}

void FrameFence::FrameSubmitted() {
#ifndef __EMSCRIPTEN__
    // A browser paces its frames itself, and WebGL allows no waiting on a fence.
    if (previous) {
        auto sync = static_cast<GLsync>(previous);
        if (glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000)) == GL_TIMEOUT_EXPIRED) ++timedOut;
        glDeleteSync(sync);
    }
    previous = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The swap need not submit anything (an off-screen window's does not): start drawing now.
    glFlush();
#endif
}

}  // namespace vantor
