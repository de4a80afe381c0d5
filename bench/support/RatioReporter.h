#pragma once
// Console reporter that also keeps each benchmark's time per iteration, so a program can
// print its results as ratios against a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    /// Seconds per iteration of a benchmark of this run (the median of its repetitions
    /// when repeated), or a negative value when absent.
    double Seconds(const std::string& name) const {
        auto it = seconds.find(name + "_median");
        if (it == seconds.end()) it = seconds.find(name);
        return it == seconds.end() ? -1.0 : it->second;
    }
    /// Prints `what` against `base`: time per iteration, the ratio and the rate per second.
    void Ratio(const std::string& what, const std::string& base) const {
        double a = Seconds(what), b = Seconds(base);
        if (a < 0 || b <= 0) return;
        std::printf("%-26s %12.3f us = %8.2f x %s  (%.0f per second)\n", what.c_str(), a * 1e6, a / b, base.c_str(),
                    1.0 / a);
    }

private:
    std::map<std::string, double> seconds;
};

/// Runs the benchmarks the command line selects, then prints each (benchmark, baseline)
/// pair as a ratio; the body of a benchmark program's main.
/// `more` may print further figures from the same run.
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios,
                         const std::function<void(const RatioReporter&)>& more = {}) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nAgainst the baselines of this run:\n");
    for (auto& [what, base] : ratios) reporter.Ratio(what, base);
    if (more) more(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vantor::bench
