#pragma once
// Lets `perf record --control fifo:PATH -D -1` (with VANTOR_PERF_CTL=PATH in the bench's
// environment) sample only the part of a benchmark that is timed, not the building of its
// scene, which for a crowd takes seconds: call PerfControl("enable") and ("disable").
#include <cstdio>
#include <cstdlib>

namespace vantor::bench {

inline void PerfControl(const char* command) {
    static FILE* fifo = [] {
        const char* path = std::getenv("VANTOR_PERF_CTL");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!fifo) return;
    std::fprintf(fifo, "%s\n", command);
    std::fflush(fifo);
}

}  // namespace vantor::bench
