// Navigation cost in a level-sized scene: a 100 x 100 m floor with 200 box obstacles.
// Path queries are measured against the two nearest-polygon look-ups every path query
// starts with; the navmesh build against gathering its input geometry. Ratios are
// printed after the table.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

constexpr int kBoxes = 200;
// The query loops wrap their index with this count, so from and to must each hold at least this
// many points.
constexpr int kQueries = 512;

// One scene shared by the benchmarks below. The constructor fills it in order: floor, boxes,
// navmesh, then query points, where from[i] and to[i] are the two ends of one path.
struct Level {
    Engine engine;
    NavigationSystem* nav = nullptr;
    std::vector<Vector3> from, to;

    Level() {
        Log::SetStderr(false);
        nav = engine.AddSubsystem<NavigationSystem>();
        // A fixed seed gives every run the same boxes and queries. An extra draw anywhere changes
        // all values drawn after it.
        Random rng(11);
        GameObject* floor = engine.CreateGameObject("Floor");
        // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height the query
        // points are drawn at.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = engine.CreateGameObject("Box");
            Vector3 size(rng.Range(0.5f, 4.0f), rng.Range(1.0f, 3.0f), rng.Range(0.5f, 4.0f));
            // Half the height as y rests the box on the floor: a box 3 m tall sits at 1.5 and
            // spans 0 to 3.
            go->transform()->SetPosition({rng.Range(-48.0f, 48.0f), size.y * 0.5f, rng.Range(-48.0f, 48.0f)});
            go->transform()->SetRotation(math::Euler(0, rng.Range(0.0f, 360.0f), 0));
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        // The colliders must exist before this, and the sampling below needs the mesh it makes.
        nav->Rebuild();
        NavMeshHit a, b;
        while (from.size() < size_t(kQueries)) {
            Vector3 p(rng.Range(-48.0f, 48.0f), 0, rng.Range(-48.0f, 48.0f));
            Vector3 q(rng.Range(-48.0f, 48.0f), 0, rng.Range(-48.0f, 48.0f));
            // A pair is dropped if either end finds no mesh within 0.5 m, for example inside a
            // box. The sampled positions are stored, not the raw points.
            if (!nav->SamplePosition(p, a, 0.5f) || !nav->SamplePosition(q, b, 0.5f)) continue;
            from.push_back(a.position);
            to.push_back(b.position);
        }
    }
};

Level& TheLevel() {
    static Level level;
    // The scene is built once, on the first call. NavMesh::CalculatePath is given no engine, so
    // this one is made current on every call.
    level.engine.MakeCurrent();
    return level;
}

void BM_BaselineCollectGeometry(benchmark::State& state) {
    Level& l = TheLevel();
    std::vector<float> verts;
    std::vector<int> tris;
    for (auto _ : state) {
        l.nav->CollectGeometry(verts, tris);
        benchmark::DoNotOptimize(verts.data());
    }
    state.counters["triangles"] = double(tris.size() / 3);
}
BENCHMARK(BM_BaselineCollectGeometry)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild100m(benchmark::State& state) {
    Level& l = TheLevel();
    for (auto _ : state) l.nav->Rebuild();
    state.counters["polygons"] = l.nav->PolygonCount();
}
BENCHMARK(BM_NavMeshBuild100m)->Unit(benchmark::kMillisecond);

// One iteration looks up both ends of one pair and counts as one item, so its rate compares
// directly with BM_CalculatePath.
void BM_BaselineTwoSamples(benchmark::State& state) {
    Level& l = TheLevel();
    size_t i = 0;
    NavMeshHit a, b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.nav->SamplePosition(l.from[i], a, 1.0f));
        benchmark::DoNotOptimize(l.nav->SamplePosition(l.to[i], b, 1.0f));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineTwoSamples);

void BM_CalculatePath(benchmark::State& state) {
    Level& l = TheLevel();
    size_t i = 0, corners = 0, complete = 0;
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath(l.from[i], l.to[i], path);
        corners += path.corners.size();
        // Adds 1 for a complete path and 0 for any other status; 300 complete in 400 iterations
        // reports 75.
        complete += path.status == NavMeshPathStatus::PathComplete;
        i = (i + 1) % kQueries;
    }
    state.counters["corners"] = double(corners) / double(state.iterations());
    state.counters["complete%"] = 100.0 * double(complete) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculatePath);

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_CalculatePath", "BM_BaselineTwoSamples"},
        {"BM_NavMeshBuild100m", "BM_BaselineCollectGeometry"},
    });
}
