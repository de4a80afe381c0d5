// Frame cost of a level full of patrolling soldiers, each one the shipped soldier
// prefab: its weapon and skin model, the arm that aims the weapon, its vision (a cone
// fan cut by the walls), its controller, mover and navigation agent, and a kinematic
// body in the physics world. The spy stands in the middle, seen by some. Levels of
// 20, 100 and 500 soldiers on a 120 m square are measured against the same level with
// no soldiers, in this run; the figures after the table give the cost per soldier (flat
// when the cost grows linearly), its ratio to the cost per soldier of the 20-soldier
// level, and the share of a 60 fps frame (16.7 ms).
//
// 500 soldiers on 120 m stand 5 m apart, closer than any level places them (each sees
// several others in its cone). "Spread" puts 500 on a 240 m square with four times the
// walls, the wall density and the route lengths unchanged, to tell the cost of the
// crowd itself from the cost of crowding.
#include <benchmark/benchmark.h>

#include "support/PerfControl.h"
#include "support/RatioReporter.h"
#include "support/ShippedAssets.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "game/Attributes/Health.h"
#include "game/VantorGame.h"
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
#include "engine/core/Layers.h"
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

// The shipped soldier prefab, loaded once for every level of the run.
const Prefab& SoldierPrefab() {
    static std::shared_ptr<Prefab> soldier = [] {
        auto& assets = vantor::bench::ShippedAssets::Get();
        std::vector<LoadError> errors;
        auto p = assets.db->LoadPrefab("prefabs/Soldier", &errors);
        if (!p || !errors.empty()) {
            std::fprintf(stderr, "soldiers_bench: the soldier prefab does not load from %s\n", VANTOR_ASSETS_DIR);
            for (const LoadError& e : errors) std::fprintf(stderr, "  %s\n", e.message.c_str());
            std::exit(1);
        }
        return p;
    }();
    return *soldier;
}

struct Level {
    std::unique_ptr<Engine> owner = vantor::bench::ShippedAssets::Get().NewEngine();
    Engine& engine = *owner;

    explicit Level(int soldiers, float half = 60) {
        Random rng(7);
        const int walls = int(80 * (half / 60) * (half / 60));
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->SetLayer(Layers::NameToLayer("Ground"));
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({2 * half, 1, 2 * half});
        for (int i = 0; i < walls; ++i) {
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
        spy->SetLayer(Layers::NameToLayer("Player"));
        spy->AddComponent<CapsuleCollider>();
        spy->AddComponent<Rigidbody>()->SetIsKinematic(true);
        spy->AddComponent<Attributes::Health>();
        spy->AddComponent<Combat::VisionTarget>();
        engine.EndBatch();
        for (int i = 0; i < soldiers; ++i) Soldier(SoldierPrefab(), rng, half - 2);
        gm->StartGame();
        for (int i = 0; i < 50; ++i) engine.Tick(kFrame);  // navmesh built, everyone walking
    }

    void Soldier(const Prefab& prefab, Random& rng, float extent) {
        Vector3 at(rng.Range(-extent, extent), 0, rng.Range(-extent, extent));
        GameObject* route = engine.CreateGameObject("Route");
        for (int k = 0; k < 3; ++k) {
            Vector3 p = at + Vector3(rng.Range(-6.0f, 6.0f), 0, rng.Range(-6.0f, 6.0f));
            engine.CreateGameObject("WP", route->transform())->transform()->SetPosition(p);
        }
        auto* path = route->AddComponent<Control::PatrolPath>();
        GameObject* s = prefab.Instantiate(engine, at, math::Euler(0, rng.Range(0.0f, 360.0f), 0));
        if (!s) return;
        if (auto* enemy = s->GetComponent<Control::EnemyController>()) enemy->patrolPath = Ref<Control::PatrolPath>(path);
    }
};

void RunLevel(benchmark::State& state, int soldiers, float half = 60) {
    auto level = std::make_unique<Level>(soldiers, half);
    vantor::bench::PerfControl("enable");
    for (auto _ : state) level->engine.Tick(kFrame);
    vantor::bench::PerfControl("disable");
    state.counters["soldiers"] = double(level->engine.FindObjectsOfType<Control::EnemyController>().size());
    if (auto* physics = level->engine.GetSubsystem<PhysicsWorld>()) {
        state.counters["colliders"] = double(physics->ColliderCount());
        state.counters["bodies"] = double(physics->BodyCount());
    }
    int triggers = 0;
    for (Collider* c : level->engine.FindObjectsOfType<Collider>()) triggers += c->isTrigger();
    state.counters["triggers"] = triggers;
}

void BM_BaselineEmptyLevel(benchmark::State& state) { RunLevel(state, 0); }
BENCHMARK(BM_BaselineEmptyLevel)->Unit(benchmark::kMicrosecond);

void BM_Soldiers(benchmark::State& state) { RunLevel(state, int(state.range(0))); }
BENCHMARK(BM_Soldiers)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SoldiersSpread(benchmark::State& state) { RunLevel(state, int(state.range(0)), 120); }
BENCHMARK(BM_SoldiersSpread)->Arg(500)->Unit(benchmark::kMicrosecond);

void Report(const vantor::bench::RatioReporter& r) {
    double base = r.Seconds("BM_BaselineEmptyLevel");
    if (base <= 0) return;
    std::printf("\nAgainst the empty level of this run (%.3f ms a frame):\n", base * 1e3);
    const double first = r.Seconds("BM_Soldiers/20");
    const double firstPerSoldier = first > 0 ? (first - base) / 20 : -1;
    auto line = [&](const char* label, const std::string& name, int soldiers) {
        double frame = r.Seconds(name);
        if (frame < 0) return;
        double ms = frame * 1e3;
        double perSoldier = (frame - base) / soldiers;
        std::printf("%4d soldiers%s: %8.3f ms a frame = %6.1f%% of 16.7 ms, %8.1f x the empty level, %6.1f us per "
                    "soldier",
                    soldiers, label, ms, 100.0 * ms / kBudgetMs, frame / base, perSoldier * 1e6);
        if (firstPerSoldier > 0) std::printf(" = %5.2f x the cost per soldier of 20", perSoldier / firstPerSoldier);
        std::printf("\n");
    };
    for (int soldiers : {20, 100, 500}) line("", "BM_Soldiers/" + std::to_string(soldiers), soldiers);
    line(" spread", "BM_SoldiersSpread/500", 500);
}

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv,
                                        {{"BM_Soldiers/20", "BM_BaselineEmptyLevel"},
                                         {"BM_Soldiers/100", "BM_BaselineEmptyLevel"},
                                         {"BM_Soldiers/500", "BM_BaselineEmptyLevel"},
                                         {"BM_SoldiersSpread/500", "BM_BaselineEmptyLevel"},
                                         {"BM_Soldiers/500", "BM_Soldiers/20"}},
                                        Report);
}
