// Cost of shots in flight: one 0.02 s frame of a level-sized scene (a floor and 200
// boxes) with 0, 20 or 100 projectiles flying through the boxes at waist height, each
// casting its path every physics step,
// against the same frame with no shots, in the same run. Also one arm IK solve against a
// plain walk of the same transforms. Ratios are printed after the table.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Combat/Projectile.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int kBoxes = 200;

struct Field {
    Engine engine;
    std::vector<VantorGame::Combat::Projectile*> shots;
    std::vector<Vector3> starts;

    explicit Field(int shotCount) {
        Log::SetStderr(false);
        engine.AddSubsystem<PhysicsWorld>();
        Random rng(11);
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = engine.CreateGameObject("Box");
            Vector3 size(rng.Range(0.5f, 4.0f), rng.Range(1.0f, 3.0f), rng.Range(0.5f, 4.0f));
            go->transform()->SetPosition({rng.Range(-48.0f, 48.0f), size.y * 0.5f, rng.Range(-48.0f, 48.0f)});
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        for (int i = 0; i < shotCount; ++i) {
            GameObject* go = engine.CreateGameObject("Shot");
            starts.emplace_back(rng.Range(-40.0f, 40.0f), 1.0f, rng.Range(-40.0f, 40.0f));
            go->transform()->SetPosition(starts.back());
            auto* p = go->AddComponent<VantorGame::Combat::Projectile>();
            p->speed = 20;
            p->maxLifeTime = 1e9f;
            // Aimed at a point, not a target: the boxes have no hit points, so the shots pass them.
            float yaw = rng.Range(0.0f, 360.0f);
            p->SetTarget(nullptr, 1, nullptr, starts.back() + math::Euler(0, yaw, 0) * math::Forward * 50.0f);
            shots.push_back(p);
        }
        engine.Tick(0.02f);
    }
    void Restart() {
        for (size_t i = 0; i < shots.size(); ++i) shots[i]->transform()->SetPosition(starts[i]);
    }
};

void BM_Frame(benchmark::State& state) {
    Field f(int(state.range(0)));
    f.engine.MakeCurrent();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 100 == 0) f.Restart();  // keep them flying over the boxes
        f.engine.Tick(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(20)->Arg(100);

struct Arm {
    Engine engine;
    Transform* shoulder = nullptr;
    Transform* hand = nullptr;
    Transform* grip = nullptr;
    ArmIK* ik = nullptr;
    Arm() {
        Log::SetStderr(false);
        shoulder = engine.CreateGameObject("Shoulder")->transform();
        Transform* elbow = engine.CreateGameObject("Elbow", shoulder)->transform();
        elbow->SetLocalPosition({0, -0.3f, 0});
        hand = engine.CreateGameObject("Hand", elbow)->transform();
        hand->SetLocalPosition({0, -0.28f, 0});
        grip = engine.CreateGameObject("Grip")->transform();
        ik = hand->gameObject()->AddComponent<ArmIK>();
        ik->target.Reset(grip);
    }
};

// The same joints turned once each without solving: what the solver costs per pass.
void BM_BaselineJointWalk(benchmark::State& state) {
    Arm a;
    Quaternion q = math::Euler(0.5f, 0, 0);
    for (auto _ : state) {
        for (Transform* j = a.hand->parent(); j; j = j->parent()) j->SetRotation(q * j->rotation());
        benchmark::DoNotOptimize(a.hand->position());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineJointWalk);

// A moving grip, as a hand following a swaying weapon: the solve starts from last frame's pose.
void BM_ArmIKSolve(benchmark::State& state) {
    Arm a;
    int i = 0;
    for (auto _ : state) {
        float s = float(i++ % 64) / 64.0f;
        a.grip->SetPosition({0.2f + 0.1f * s, -0.3f, 0.3f - 0.1f * s});
        benchmark::DoNotOptimize(a.ik->Solve());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArmIKSolve);

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_Frame/20", "BM_Frame/0"},
        {"BM_Frame/100", "BM_Frame/0"},
        {"BM_ArmIKSolve", "BM_BaselineJointWalk"},
    });
}
