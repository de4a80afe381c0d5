#pragma once
// The OpenGL functions the renderer calls: through libepoxy on the desktop (desktop GL
// 3.3 or OpenGL ES 3.0, found at run time), WebGL 2 as OpenGL ES 3.0 in a browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
