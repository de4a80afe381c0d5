/*
 * Picks at compile time between a blocking loop that owns the run and handing that ownership to
 * the page.
 */
#include "app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#endif

namespace vantor {

#ifndef __EMSCRIPTEN__
int RunMainLoop(std::unique_ptr<FrameLoop> loop) {
    while (loop->Frame()) {
    }
    return loop->Finish();
}
#else
int RunMainLoop(std::unique_ptr<FrameLoop> loop) {
    RunOnPageFrames(std::move(loop));
    return 0;
}
#endif

}  // namespace vantor
