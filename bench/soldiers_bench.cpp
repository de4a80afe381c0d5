// Frame cost of a level full of patrolling soldiers: each with its vision, a cone fan
// cut by the walls (61 rays a frame), its controller, mover and navigation agent, and
// a kinematic body in the physics world. The spy stands in the middle, seen by some.
// Levels of 20, 100 and 500 soldiers are measured against the same level with no
// soldiers, in this run; the figures after the table give the cost per soldier and
// the share of a 60 fps frame (16.7 ms).
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionCone.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PatrolPath.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/RagdollController.h"
#include "game/Managers/GameManager.h"
#include "game/Movement/Mover.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateMachine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using namespace VantorGame;

namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame
constexpr double kBudgetMs = 1000.0 / 60.0;

StateMachine* Machine(GameObject* go, std::string entry, std::vector<StateTransition> t) {
    auto* fsm = go->AddComponent<StateMachine>();
    fsm->entryState = std::move(entry);
    fsm->transitions = std::move(t);
    return fsm;
}

struct Level {
    Engine engine;

    explicit Level(int soldiers) {
        Log::SetStderr(false);
        engine.MakeCurrent();
        engine.AddSubsystem<PhysicsWorld>();
        engine.AddSubsystem<NavigationSystem>();
        Random rng(7);
        const float half = 60;
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({2 * half, 1, 2 * half});
        for (int i = 0; i < 80; ++i) {
            GameObject* wall = engine.CreateGameObject("Wall");
            wall->transform()->SetPosition({rng.Range(-half, half), 1.5f, rng.Range(-half, half)});
            wall->transform()->SetRotation(math::Euler(0, rng.Range(0.0f, 180.0f), 0));
            wall->AddComponent<BoxCollider>()->SetSize({rng.Range(2.0f, 8.0f), 3, 0.4f});
        }

        engine.BeginBatch();
        GameObject* flow = engine.CreateGameObject("GameManager");
        Machine(flow, "默认", {{"默认", "StartGame", "游戏开始"}});
        auto* gm = flow->AddComponent<Managers::GameManager>();
        GameObject* spy = engine.CreateGameObject("Player");
        spy->tag = "Player";
        spy->AddComponent<CapsuleCollider>();
        spy->AddComponent<Rigidbody>()->SetIsKinematic(true);
        spy->AddComponent<Attributes::Health>();
        spy->AddComponent<Combat::VisionTarget>();
        for (int i = 0; i < soldiers; ++i) Soldier(rng, half - 2);
        engine.EndBatch();
        gm->StartGame();
        for (int i = 0; i < 50; ++i) engine.Tick(kFrame);  // navmesh built, everyone walking
    }

    void Soldier(Random& rng, float extent) {
        Vector3 at(rng.Range(-extent, extent), 0, rng.Range(-extent, extent));
        GameObject* route = engine.CreateGameObject("Route");
        for (int k = 0; k < 3; ++k) {
            Vector3 p = at + Vector3(rng.Range(-6.0f, 6.0f), 0, rng.Range(-6.0f, 6.0f));
            engine.CreateGameObject("WP", route->transform())->transform()->SetPosition(p);
        }
        GameObject* s = engine.CreateGameObject("Soldier");
        s->transform()->SetPosition(at);
        s->transform()->SetRotation(math::Euler(0, rng.Range(0.0f, 360.0f), 0));
        s->AddComponent<CapsuleCollider>();
        s->AddComponent<Rigidbody>()->SetIsKinematic(true);
        s->AddComponent<NavMeshAgent>();
        s->AddComponent<Core::ActionScheduler>();
        s->AddComponent<Attributes::Health>();
        s->AddComponent<Movement::Mover>();
        s->AddComponent<Core::RagdollController>();
        GameObject* eye = engine.CreateGameObject("Eye", s->transform());
        eye->transform()->SetLocalPosition({0, 1.6f, 0});
        auto* vision = s->AddComponent<Combat::EnemyVision>();
        vision->eye = Ref<Transform>(eye->transform());
        GameObject* coneGo = engine.CreateGameObject("Cone", s->transform());
        auto* cone = coneGo->AddComponent<Combat::VisionCone>();
        cone->target = Ref<Combat::EnemyVision>(vision);
        cone->vision_range = vision->vision_range;
        cone->cone_material.transparent = true;
        vision->vision = Ref<Combat::VisionCone>(cone);
        Machine(s, "侦察", {{"*", "Die", "死亡"}});
        auto* enemy = s->AddComponent<Control::EnemyController>();
        enemy->patrolPath = Ref<Control::PatrolPath>(route->AddComponent<Control::PatrolPath>());
        enemy->waypointDwellTime = 1;
    }
};

void RunLevel(benchmark::State& state, int soldiers) {
    auto level = std::make_unique<Level>(soldiers);
    for (auto _ : state) level->engine.Tick(kFrame);
    state.counters["soldiers"] = soldiers;
}

void BM_BaselineEmptyLevel(benchmark::State& state) { RunLevel(state, 0); }
BENCHMARK(BM_BaselineEmptyLevel)->Unit(benchmark::kMicrosecond);

void BM_Soldiers(benchmark::State& state) { RunLevel(state, int(state.range(0))); }
BENCHMARK(BM_Soldiers)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

class RatioReporter : public vantor::bench::RatioReporter {
public:
    void Report(int soldiers) const {
        double base = Seconds("BM_BaselineEmptyLevel");
        double frame = Seconds("BM_Soldiers/" + std::to_string(soldiers));
        if (base <= 0 || frame < 0) return;
        double ms = frame * 1e3;
        double perSoldierUs = (frame - base) * 1e6 / soldiers;
        std::printf("%4d soldiers: %8.3f ms a frame = %6.1f%% of 16.7 ms, %6.2f x the empty level, %6.1f us per soldier\n",
                    soldiers, ms, 100.0 * ms / kBudgetMs, frame / base, perSoldierUs);
    }

    double BaseMs() const {
        double base = Seconds("BM_BaselineEmptyLevel");
        return base < 0 ? 0 : base * 1e3;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nAgainst the empty level of this run (%.3f ms a frame):\n", reporter.BaseMs());
    for (int n : {20, 100, 500}) reporter.Report(n);
    benchmark::Shutdown();
    return 0;
}
