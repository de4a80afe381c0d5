#pragma once
// The game as a web page (WebAssembly builds only): frames from the browser's frame
// callback, the data folder kept in the browser's storage, the page told how the run went.
#ifdef __EMSCRIPTEN__
#include <memory>
#include <string>

#include "app/MainLoop.h"

namespace vantor {

/// Before anything is written: every file the game finishes in the data folder is copied
/// into the browser's storage (IndexedDB), which the page loaded the folder from.
void KeepDataInBrowser();

/// Hands the run to the browser's frame callback: one `Frame()` per displayed frame and
/// nothing blocks. After `Finish()` the page hears the exit code and the frame times
/// (the time `Frame()` took: median and 95th percentile) are printed.
void RunOnPageFrames(std::unique_ptr<FrameLoop> loop);

/// The GPU's name behind WebGL (browsers report "WebKit WebGL" as GL_RENDERER).
std::string BrowserGpuName();

}  // namespace vantor
#endif
