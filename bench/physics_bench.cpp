// Query cost of the physics world in a level-sized scene: a 100 x 100 m floor with
// 200 boxes. Ray casts (10 m and 30 m) and 3 m sphere overlaps are measured against
// a brute-force loop over the boxes' bounds, in the same run; the ratios are printed
// after the table.
#include <benchmark/benchmark.h>

#include "support/PerfControl.h"
#include "support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kBoxes = 200;
constexpr int kQueries = 1024;

// One scene and one set of rays for all benchmarks except the ragdoll one. Ray i is origins[i]
// with directions[i], and the brute-force loops read the same arrays as the engine queries, so
// both sides do the same work.
struct Level {
    Engine engine;
    std::vector<Bounds> bounds;
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;

    Level() {
        Log::SetStderr(false);
        engine.AddSubsystem<PhysicsWorld>();
        // The fixed seed repeats the same scene and rays in every run; adding a draw shifts
        // everything drawn later.
        Random rng(7);
        GameObject* floor = engine.CreateGameObject("Floor");
        // Centred at -0.5 with a thickness of 1, the floor has its top at y = 0, where the boxes
        // stand.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = engine.CreateGameObject("Box");
            Vector3 size(rng.Range(0.5f, 4.0f), rng.Range(1.0f, 3.0f), rng.Range(0.5f, 4.0f));
            go->transform()->SetPosition({rng.Range(-48.0f, 48.0f), size.y * 0.5f, rng.Range(-48.0f, 48.0f)});
            go->transform()->SetRotation(math::Euler(0, rng.Range(0.0f, 360.0f), 0));
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        // Taken once all colliders are placed, and the floor is one of them, so the loops test 201
        // bounds. These are copies with only a min and a max corner: they don't follow later
        // moves, and a turned box is covered by a larger upright one, so brute-force hits can
        // differ from the engine's.
        for (Collider* c : engine.FindObjectsOfType<Collider>()) bounds.push_back(c->bounds());
        for (int i = 0; i < kQueries; ++i) {
            // Origins lie above the floor's top but aren't checked against the boxes, so a ray may
            // start inside one.
            origins.emplace_back(rng.Range(-45.0f, 45.0f), rng.Range(0.3f, 1.8f), rng.Range(-45.0f, 45.0f));
            float yaw = rng.Range(0.0f, 360.0f);
            // A pitch within 5 degrees keeps rays nearly level. From 1.8 m up, the steepest one
            // meets the floor after about 20.7 m, within the 30 m range but beyond the 10 m one.
            directions.push_back(math::Euler(rng.Range(-5.0f, 5.0f), yaw, 0) * math::Forward);
        }
        engine.Tick(0.02f);
    }
};

Level& TheLevel() {
    static Level level;
    // The static Physics calls take no engine, so the level's own is made current each time a
    // benchmark fetches it.
    level.engine.MakeCurrent();
    return level;
}

// Nearest slab-test hit over every box's bounds: the simplest possible ray cast.
float BruteRay(const std::vector<Bounds>& boxes, const Vector3& o, const Vector3& d, float maxDistance) {
    // Starting at maxDistance makes the range limit and the nearest-hit test one comparison. It is
    // strict, so a box entered at exactly maxDistance is a miss.
    float best = maxDistance;
    bool any = false;
    // A zero component becomes an infinity, which leaves that axis unbounded when the origin lies
    // between the box's two planes.
    Vector3 inv = 1.0f / d;
    for (const Bounds& b : boxes) {
        Vector3 t0 = (b.min() - o) * inv, t1 = (b.max() - o) * inv;
        // A negative direction component swaps the near and far plane, so each axis is sorted
        // before use.
        Vector3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
        // The ray is inside the box from the latest entry to the earliest exit. Entries at 2, -1
        // and 0 with exits at 5, 4 and 9 give 2 and 4, a hit at 2. The extra 0 makes a ray that
        // starts inside hit at 0, and a box behind the origin fails because its exit is negative.
        float enter = std::max({lo.x, lo.y, lo.z, 0.0f});
        float exit = std::min({hi.x, hi.y, hi.z});
        if (enter <= exit && enter < best) {
            best = enter;
            any = true;
        }
    }
    // A miss is -1 because 0 is a valid distance, so callers test for d >= 0.
    return any ? best : -1.0f;
}

void BM_BaselineBruteRay(benchmark::State& state) {
    Level& l = TheLevel();
    float range = float(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        float d = BruteRay(l.bounds, l.origins[i], l.directions[i], range);
        hits += d >= 0;
        benchmark::DoNotOptimize(d);
        i = (i + 1) % kQueries;
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineBruteRay)->Arg(10)->Arg(30);

void BM_Raycast(benchmark::State& state) {
    Level& l = TheLevel();
    float range = float(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = Physics::Raycast(l.origins[i], l.directions[i], range);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kQueries;
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(30);

// Gathers the hits along the ray, yet its ratio is taken against the brute-force loop that keeps
// just the nearest one.
void BM_RaycastAll(benchmark::State& state) {
    Level& l = TheLevel();
    float range = float(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        auto hits = Physics::RaycastAll(l.origins[i], l.directions[i], range);
        benchmark::DoNotOptimize(hits);
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(30);

// A ray right after one object moved: the world re-syncs every collider first.
void BM_RaycastAfterMove(benchmark::State& state) {
    Level& l = TheLevel();
    Transform* mover = l.engine.FindObjectsOfType<Collider>().back()->transform();
    Vector3 home = mover->position();
    size_t i = 0;
    for (auto _ : state) {
        // Alternates between home and 1 cm away, so the position differs from the one before on
        // each pass. kQueries is even, so this still holds when i wraps from 1023 to 0.
        mover->SetPosition(home + Vector3(0, 0, float(i % 2) * 0.01f));
        auto hit = Physics::Raycast(l.origins[i], l.directions[i], 30);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kQueries;
    }
    // The level is shared and its bounds were copied with the object at home, so it has to go back
    // for the benchmarks that follow.
    mover->SetPosition(home);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAfterMove);

void BM_BaselineBruteSphere(benchmark::State& state) {
    Level& l = TheLevel();
    size_t i = 0;
    std::vector<const Bounds*> found;
    for (auto _ : state) {
        found.clear();
        const Vector3& c = l.origins[i];
        for (const Bounds& b : l.bounds) {
            // Clamping the centre to the box gives the box's nearest point. Squared lengths are
            // compared, 9 being 3 m squared: an offset of (2, 0, 2) gives 8 and is found, (2, 0,
            // 2.5) gives 10.25 and is not.
            Vector3 q = glm::clamp(c, b.min(), b.max());
            if (glm::dot(q - c, q - c) <= 9.0f) found.push_back(&b);
        }
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineBruteSphere);

void BM_OverlapSphere(benchmark::State& state) {
    Level& l = TheLevel();
    size_t i = 0, total = 0;
    for (auto _ : state) {
        auto found = Physics::OverlapSphere(l.origins[i], 3.0f);
        total += found.size();
        benchmark::DoNotOptimize(found);
        i = (i + 1) % kQueries;
    }
    state.counters["found"] = double(total) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

// Bodies held by joints, all leaving at once: a crowd of ragdolls (a kinematic root and
// four limbs, each limb joined to the one above) destroyed in one go, as a scene being
// replaced does. Linear when each size costs five times the one before: from 2,000 to 10,000
// the records also outgrow the caches, so that step shows somewhat more.
constexpr int kLimbs = 4;

// Builds bodies / 5 ragdolls, dropping any remainder: 2,000 bodies make 400 ragdolls with 1,600
// joints. The caller owns the engine.
std::unique_ptr<Engine> JointedCrowd(int bodies) {
    auto engine = std::make_unique<Engine>();
    engine->AddSubsystem<PhysicsWorld>();
    engine->BeginBatch();
    for (int r = 0; r < bodies / (kLimbs + 1); ++r) {
        GameObject* root = engine->CreateGameObject("Ragdoll");
        // Rows of 100 ragdolls, 2 m apart: number 250 stands at x = 100, z = 4.
        root->transform()->SetPosition({float(r % 100) * 2, 1, float(r / 100) * 2});
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* above = root;
        for (int k = 0; k < kLimbs; ++k) {
            // Each limb is a child of the one above, so the chain hangs down 0.2 m at a time and
            // only the ragdoll's root is a root object.
            GameObject* limb = engine->CreateGameObject("Limb", above->transform());
            limb->transform()->SetLocalPosition({0, -0.2f, 0});
            limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
            limb->AddComponent<Joint>();
            above = limb;
        }
    }
    engine->EndBatch();
    engine->Tick(0.02f);  // every joint built
    return engine;
}

void BM_DestroyJointedBodies(benchmark::State& state) {
    const int bodies = int(state.range(0));
    size_t joints = 0;
    for (auto _ : state) {
        // Destruction uses up the crowd, so each iteration builds a new one with the timer
        // stopped.
        state.PauseTiming();
        auto engine = JointedCrowd(bodies);
        joints = engine->GetSubsystem<PhysicsWorld>()->JointCount();
        std::vector<GameObject*> roots;
        // The vector is filled before timing resumes, so fetching the roots isn't measured.
        roots = engine->RootObjects();
        state.ResumeTiming();
        vantor::bench::PerfControl("enable");
        engine->DestroyImmediate(roots);
        // The tick is timed too, so removal work left for the next step counts towards the cost.
        engine->Tick(0.02f);
        vantor::bench::PerfControl("disable");
        state.PauseTiming();
        // Tearing down the engine itself stays outside the measured time.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["joints"] = double(joints);
}
BENCHMARK(BM_DestroyJointedBodies)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Each pair is the measured name, then its baseline. Names must match the registered ones,
    // including the argument and the suffix added by a fixed iteration count. The last two pairs
    // compare one size with the next smaller, so linear cost shows as about 5.
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_Raycast/10", "BM_BaselineBruteRay/10"},
        {"BM_Raycast/30", "BM_BaselineBruteRay/30"},
        {"BM_RaycastAll/30", "BM_BaselineBruteRay/30"},
        {"BM_RaycastAfterMove", "BM_BaselineBruteRay/30"},
        {"BM_OverlapSphere", "BM_BaselineBruteSphere"},
        {"BM_DestroyJointedBodies/10000/iterations:5", "BM_DestroyJointedBodies/2000/iterations:5"},
        {"BM_DestroyJointedBodies/50000/iterations:5", "BM_DestroyJointedBodies/10000/iterations:5"},
    });
}
