// Nearest-point search of the k-d tree against a brute-force scan over the same points,
// in the same run: 100 to 100,000 points, inserted in random order or sorted along x,
// in 3D and in 2D (x and z). The scan reads positions from a packed array, the fastest a
// scan gets. Sorted insertion makes the tree lopsided; the "rebuilt" rows show the same
// tree after UpdatePositions, which rebuilds it balanced.
//
// Counters: AverageSearchLength (nodes visited per search, the tree's own moving
// average), allocs/search (heap allocations counted by this program's operator new).
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/Shared/KdTree.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counts every allocation of the program; the pair below replaces the global forms.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kSpan = 200.0f;  // a level's extent, world units
constexpr int kQueries = 1024;

struct PointSet {
    engine::Engine engine;
    std::vector<Transform*> transforms;
    std::vector<Vector3> positions;
    std::vector<Vector3> queries;
    std::unique_ptr<Tarnix::Shared::KdTree<Transform>> tree;

    PointSet(int n, bool just2D, bool sorted, bool rebuilt) {
        engine::Log::SetStderr(false);
        engine.MakeCurrent();
        engine::Random rng(static_cast<uint64_t>(n) * 31 + 7);
        for (int i = 0; i < n; ++i)
            positions.push_back({rng.Range(0.0f, kSpan), rng.Range(0.0f, 10.0f), rng.Range(0.0f, kSpan)});
        if (sorted) std::sort(positions.begin(), positions.end(), [](auto& a, auto& b) { return a.x < b.x; });
        for (int i = 0; i < n; ++i) {
            auto* go = engine.CreateGameObject("p");
            go->transform()->SetPosition(positions[size_t(i)]);
            transforms.push_back(go->transform());
        }
        tree = std::make_unique<Tarnix::Shared::KdTree<Transform>>(just2D);
        tree->AddAll(transforms);
        if (rebuilt) tree->UpdatePositions();
        for (int q = 0; q < kQueries; ++q)
            queries.push_back({rng.Range(0.0f, kSpan), rng.Range(0.0f, 10.0f), rng.Range(0.0f, kSpan)});
        if (just2D)
            for (auto& p : positions) p.y = 0;
    }
};

void KdSearch(benchmark::State& state, int n, bool just2D, bool sorted, bool rebuilt) {
    PointSet set(n, just2D, sorted, rebuilt);
    set.tree->FindClosest(set.queries[0]);  // grows the work queue once
    set.tree->AverageSearchLength = 0;
    long long searches = 0;
    const long long before = gAllocations.load();
    size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.tree->FindClosest(set.queries[q]));
        q = (q + 1) % set.queries.size();
        ++searches;
    }
    state.counters["allocs/search"] = double(gAllocations.load() - before) / double(std::max(1LL, searches));
    state.counters["AverageSearchLength"] = set.tree->AverageSearchLength;
    state.counters["AverageSearchDeep"] = set.tree->AverageSearchDeep;
}

void BruteForce(benchmark::State& state, int n, bool just2D, bool sorted) {
    PointSet set(n, just2D, sorted, false);
    size_t q = 0;
    for (auto _ : state) {
        Vector3 query = set.queries[q];
        if (just2D) query.y = 0;
        size_t best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const Vector3 d = set.positions[i] - query;
            const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
            if (dist < bestD) bestD = dist, best = i;
        }
        benchmark::DoNotOptimize(best);
        q = (q + 1) % set.queries.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (int n : {100, 1000, 10000, 100000}) {
        for (bool just2D : {false, true}) {
            const std::string dims = just2D ? "2D" : "3D";
            for (const char* order : {"random", "sorted"}) {
                const bool sorted = std::string(order) == "sorted";
                const std::string tail = dims + "/" + order + "/" + std::to_string(n);
                benchmark::RegisterBenchmark(("BruteForce/" + tail).c_str(),
                                             [=](benchmark::State& s) { BruteForce(s, n, just2D, sorted); });
                benchmark::RegisterBenchmark(("KdTree/" + tail).c_str(),
                                             [=](benchmark::State& s) { KdSearch(s, n, just2D, sorted, false); });
                ratios.emplace_back("KdTree/" + tail, "BruteForce/" + tail);
                if (sorted) {
                    benchmark::RegisterBenchmark(("KdTree/" + tail + "/rebuilt").c_str(),
                                                 [=](benchmark::State& s) { KdSearch(s, n, just2D, sorted, true); });
                    ratios.emplace_back("KdTree/" + tail + "/rebuilt", "BruteForce/" + tail);
                }
            }
        }
    }
    return vantor::bench::RunWithRatios(argc, argv, ratios);
}
