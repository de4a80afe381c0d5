#pragma once
// Frame times of a headless playthrough and their summary (mean, 99th percentile, slowest),
// shared by the level benchmarks. Both the wall clock and the main thread's CPU time are
// kept: on a busy machine the wall clock also counts the moments the thread was not running.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace vantor::bench {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

/// Times one call of `frame`, in seconds of wall clock and of the thread's CPU.
template <class F>
void TimeFrame(F&& frame, double& wall, double& cpu) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    frame();
    cpu = ThreadCpuSeconds() - c0;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct FrameSummary {
    size_t frames = 0;
    double mean = 0, p99 = 0, max = 0;
    size_t slowestFrame = 0;  // index of the slowest frame
};

/// Mean, 99th percentile (nearest rank) and slowest of `times`; all zero when empty.
inline FrameSummary Summarise(const std::vector<double>& times) {
    FrameSummary s;
    s.frames = times.size();
    if (times.empty()) return s;
    s.slowestFrame = size_t(std::max_element(times.begin(), times.end()) - times.begin());
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    for (double x : t) s.mean += x;
    s.mean /= double(t.size());
    s.p99 = t[std::min(t.size() - 1, size_t(double(t.size()) * 0.99))];
    s.max = t.back();
    return s;
}

}  // namespace vantor::bench
