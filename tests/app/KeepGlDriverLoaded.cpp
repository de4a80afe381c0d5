// Mesa's EGL and software driver keep a few allocations in their own globals and are
// unloaded at exit, after which the leak checker sees those blocks as leaked with no
// stack to name. Pinning the libraries keeps the blocks reachable, so the leak check
// still guards everything this project allocates.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        const char* libraries[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1",
                                   "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* lib : libraries) dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // absent ones are fine
    }
} keep;

}  // namespace
