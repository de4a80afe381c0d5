/*
 * Runs the frame loop from the browser's callback and tells the page about it through optional
 * functions on Module. RunOnPageFrames stores the loop and registers OnPageFrame, which times each
 * Frame() until one returns false, then finishes the run and reports the exit code. The loop and
 * the times sit in function-local statics, since the callback takes no arguments.
 */
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace vantor {
namespace {

// Owns the loop between callbacks: filled by RunOnPageFrames, emptied once the last frame has
// finished.
std::unique_ptr<FrameLoop>& PageLoop() {
    static std::unique_ptr<FrameLoop> loop;
    return loop;
}

std::vector<double>& FrameTimes() {
    static std::vector<double> times;
    return times;
}

void ReportFrameTimes() {
    std::vector<double> times = FrameTimes();
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    // Of 200 sorted times, the median is index 100 and the 95th percentile index 190.
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    char line[160];
    std::snprintf(line, sizeof line, "frame time: median %.1f ms, 95th percentile %.1f ms over %zu frames", median,
                  p95, times.size());
    engine::Log::Notice(line);
}

void OnPageFrame() {
    const double start = emscripten_get_now();
    const bool more = PageLoop()->Frame();
    FrameTimes().push_back(emscripten_get_now() - start);
    EM_ASM({ if (Module.vantorFrame) Module.vantorFrame($0); }, int(FrameTimes().size()));
    if (more) return;
    // Cancelled before the loop is destroyed, as another callback would dereference the empty
    // pointer.
    emscripten_cancel_main_loop();
    const int code = PageLoop()->Finish();
    PageLoop().reset();
    ReportFrameTimes();
    // Flushed before the exit hook runs, so the report is out when the page hears the code.
    engine::Log::Flush();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ if (Module.vantorExit) Module.vantorExit($0); }, code);
}

}  // namespace

void KeepDataInBrowser() {
    engine::SetFileWrittenHook([](const std::filesystem::path&) {
        // The page coalesces: a copy already running is followed by one more.
        EM_ASM({ if (Module.vantorSyncData) Module.vantorSyncData(); });
    });
}

void RunOnPageFrames(std::unique_ptr<FrameLoop> loop) {
    PageLoop() = std::move(loop);
    // 0: the browser's frame rate (requestAnimationFrame); return here instead of
    // simulating an endless loop, so no C++ frame is left half unwound.
    emscripten_set_main_loop(OnPageFrame, 0, false);
}

std::string BrowserGpuName() {
    // wasm32: the pointer comes back as an int.
    char* name = reinterpret_cast<char*>(intptr_t(EM_ASM_INT({
        var gl = Module.ctx || (typeof GLctx !== 'undefined' ? GLctx : null);
        var text = '';
        if (gl) {
            var info = gl.getExtension('WEBGL_debug_renderer_info');
            text = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
        }
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    })));
    // The script allocated the buffer with _malloc, so the text is copied first and the buffer
    // then freed here.
    std::string out = name ? name : "";
    std::free(name);
    return out;
}

}  // namespace vantor
#endif
