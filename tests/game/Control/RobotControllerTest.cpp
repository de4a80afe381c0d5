#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.h"
#include "World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/PlayerController.h"
#include "game/Control/RobotController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/VantorGame.h"

using VantorGame::Control::PlayerController;
using VantorGame::Control::RobotController;
using VantorGame::Managers::GameManager;
using engine::Vector3;

namespace {

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

std::string Vec(Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The shipped robot at `at`, turned `yaw` degrees; `route` waypoints make its patrol path.
std::string Robot(Vector3 at, float yaw, const std::vector<Vector3>& route = {}, bool loop = false) {
    std::string s;
    if (!route.empty()) {
        s += R"({"id": "route", "name": "Route", "components": [{"type": "VantorGame.Control.PatrolPath"}], "children": [)";
        for (size_t i = 0; i < route.size(); ++i)
            s += std::string(i ? ", " : "") + R"({"name": "WP", "transform": {"position": )" + Vec(route[i]) + "}}";
        s += "]}, ";
    }
    s += R"({"prefab": "prefabs/Robot", "transform": {"position": )" + Vec(at) + R"(, "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0]}, "overrides": [{"type": "VantorGame.Control.RobotController", "fields": {"loopPath": )" +
         (loop ? "true" : "false") + (route.empty() ? "" : R"(, "patrolPath": {"ref": "route", "component": "VantorGame.Control.PatrolPath"})") +
         "}}]}";
    return s;
}

// The game flow, a UI manager with a revive page, a floor, the spy standing at the start of
// a path along -z, and `extra` objects.
struct RobotScene {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    PlayerController* spy = nullptr;
    RobotController* robot = nullptr;
    GameManager* flow = nullptr;
    VantorGame::Managers::UIManager* ui = nullptr;

    explicit RobotScene(const std::string& extra, Vector3 spyAt = {0, 0, 0}) {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
        std::string objects = R"({"prefab": "prefabs/GameFlow"},
          {"name": "UI", "components": [
            {"type": "StateMachine", "states": ["主页", "复活"], "entryState": "主页",
             "transitions": [{"from": "*", "trigger": "RevivePage", "to": "复活"}, {"from": "*", "trigger": "Resume", "to": "主页"}]},
            {"type": "VantorGame.Managers.UIManager"}]},
          {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.1, 0], "scale": [80, 0.2, 80]},
           "components": [{"type": "BoxCollider"}]},
          {"id": "main", "name": "Main Path", "components": [{"type": "VantorGame.Levels.LevelPath"}], "children": [
            {"name": "WP0", "transform": {"position": )" + Vec(spyAt) + R"(}},
            {"name": "WP1", "transform": {"position": )" + Vec(spyAt + Vector3(0, 0, -30)) + R"(}}]},
          {"prefab": "prefabs/Player", "overrides": [{"type": "VantorGame.Control.PlayerController",
           "fields": {"path": {"ref": "main"}}}]}, )" + extra;
        auto* scenes = engine::SceneManager::Of(&g.engine());
        EXPECT_TRUE(scenes->LoadSceneFromString("{\"objects\": [" + objects + "]}", "scenes/Robots.json"))
            << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
        spy = g->FindObjectOfType<PlayerController>();
        robot = g->FindObjectOfType<RobotController>();
        flow = GameManager::Instance();
        ui = VantorGame::Managers::UIManager::Instance();
        g.Step();
    }
    void Start() {
        flow->StartGame();
        g.Step();
    }
    std::string SpyState() const { return spy->fsm->CurrentState(); }
    std::string UiState() const { return ui->GetComponent<engine::StateMachine>()->CurrentState(); }
    /// Angle between the robot's forward and the flat direction to the spy.
    float AngleOffSpy() const {
        Vector3 d = spy->transform()->position() - robot->transform()->position();
        d.y = 0;
        return engine::math::Angle(robot->transform()->forward(), d);
    }
};

}  // namespace

TEST(RobotController, SeesTheSpyTurnsAndCagesHimThenLetsARevivedSpyWalkOn) {
    // The robot stands 4 units off the spy's path, looking past him: the spy is at the
    // edge of its 50-degree cone, so it must turn to face him.
    RobotScene s(Robot({3, 0, -3}, -70));
    ASSERT_NE(s.robot, nullptr);
    int caught = 0;
    s.spy->OnCatched.AddListener([&] { ++caught; });
    s.g.Step(10);
    EXPECT_EQ(caught, 0) << "nothing happens before the level starts";

    s.Start();
    s.g.Step();
    EXPECT_TRUE(s.robot->IsAggrevated());
    EXPECT_EQ(s.SpyState(), "被抓");
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(s.spy->isCatched);
    EXPECT_FALSE(s.spy->isDeaded) << "a cage, not a death";
    EXPECT_LT(s.AngleOffSpy(), 1.0f) << "it turned to the spy";
    EXPECT_EQ(s.UiState(), "复活") << "the game flow opened the revive page";
    EXPECT_TRUE(s.g.log().Contains("Robot进入状态：抓捕"));

    s.g.Step(30);
    EXPECT_EQ(caught, 1) << "the spy accepts one capture";

    // A paid-out video revives the spy. He cannot be caught again in this level, so the
    // robot has no more to do with him: it stops turning to follow him as he walks on.
    s.ui->OnRevive.Invoke();
    EXPECT_EQ(s.SpyState(), "复活");
    EXPECT_FALSE(s.spy->CanCatched());
    s.g.Step();
    s.spy->StartMove();
    EXPECT_EQ(s.SpyState(), "移动");
    const float z0 = s.spy->transform()->position().z;
    const Vector3 facing = s.robot->transform()->forward();
    s.g.Step(20);
    EXPECT_LT(engine::math::Angle(s.robot->transform()->forward(), facing), 0.5f) << "it no longer turns to him";
    EXPECT_GT(s.AngleOffSpy(), 5.0f) << "he has walked out of its gaze";
    s.g.Step(40);
    EXPECT_EQ(caught, 1) << "a spy revived from the cage is not caught again";
    EXPECT_FALSE(s.spy->isCatched);
    EXPECT_LT(s.spy->transform()->position().z, z0 - 1) << "he walks on";
}

TEST(RobotController, DoesNothingWhileTheLevelIsNotBeingPlayed) {
    struct Case {
        const char* name;
        void (*setUp)(RobotScene&);
    } cases[] = {
        {"not started", [](RobotScene&) {}},
        {"paused",
         [](RobotScene& s) {
             s.Start();
             s.flow->GamePause();
         }},
        {"over",
         [](RobotScene& s) {
             s.Start();
             s.flow->OnGameWinHandler();
         }},
        {"spy dead",
         [](RobotScene& s) {
             s.Start();
             s.spy->health->TakeDamage(nullptr, 1000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Far from the spy with a route, so that it would walk and time its waits.
        RobotScene s(Robot({10, 0, 10}, 0, {{10, 0, 10}, {14, 0, 10}}), {0, 0, 0});
        c.setUp(s);
        const Vector3 at = s.robot->transform()->position();
        const float timer = s.robot->timeSinceArrivedAtWaypoint;
        // Even a noticed spy is left alone.
        s.robot->OnSeeTarget(s.spy->GetComponent<VantorGame::Combat::VisionTarget>(), 2);
        s.g.Step(200);
        EXPECT_EQ(s.robot->timeSinceArrivedAtWaypoint, timer) << "the waypoint timer does not advance";
        EXPECT_EQ(s.robot->transform()->position(), at);
        EXPECT_FALSE(s.spy->isCatched);
    }
}

TEST(RobotController, PatrolsLikeASoldierUntilItNoticesTheSpy) {
    // The spy stands far behind the robot's round, out of sight.
    RobotScene s(Robot({10, 0, 10}, 90, {{10, 0, 10}, {14, 0, 10}, {14, 0, 14}}), {-20, 0, 20});
    std::vector<int> order;
    int last = s.robot->currentWaypointIndex;
    s.Start();
    if (s.robot->currentWaypointIndex != last) order.push_back(last = s.robot->currentWaypointIndex);
    for (int i = 0; i < 60 * 50 && order.size() < 5; ++i) {
        s.g.Step();
        if (s.robot->currentWaypointIndex != last) order.push_back(last = s.robot->currentWaypointIndex);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 0, 1})) << "back and forth";
    EXPECT_FALSE(s.robot->IsAggrevated());

    // Seen but uncatchable (revived from a cage): it goes on with its round as though he
    // were not there, neither standing turned to him nor stopping its agent for him.
    s.spy->canCatched = false;
    auto* agent = s.robot->GetComponent<engine::NavMeshAgent>();
    s.robot->OnSeeTarget(s.spy->GetComponent<VantorGame::Combat::VisionTarget>(), 2);
    for (int i = 0; i < 60 * 50 && order.size() < 7; ++i) {
        s.g.Step();
        s.robot->OnSeeTarget(s.spy->GetComponent<VantorGame::Combat::VisionTarget>(), 2);  // vision keeps reporting
        if (s.robot->currentWaypointIndex != last) order.push_back(last = s.robot->currentWaypointIndex);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 0, 1, 2, 1})) << "the round goes on";
    EXPECT_FALSE(agent->isStopped());
    EXPECT_FALSE(s.spy->isCatched);
    EXPECT_TRUE(s.robot->IsAggrevated()) << "it still has him in sight";

    // Losing some other target does not make it forget the spy; losing the spy does.
    VantorGame::Combat::VisionTarget other;
    s.robot->OnLostTarget(&other);
    EXPECT_TRUE(s.robot->IsAggrevated());
    s.robot->OnLostTarget(s.spy->GetComponent<VantorGame::Combat::VisionTarget>());
    EXPECT_FALSE(s.robot->IsAggrevated());
}

TEST(RobotController, ACatchStopsItsAgent) {
    // The robot walks towards its second waypoint when the spy comes into view.
    RobotScene s(Robot({6, 0, 0}, 0, {{6, 0, 0}, {6, 0, 8}}), {0, 0, 8});
    s.robot->waypointDwellTime = 0;
    s.Start();
    auto* agent = s.robot->GetComponent<engine::NavMeshAgent>();
    s.g.Step(5);
    ASSERT_FALSE(s.robot->IsAggrevated());
    ASSERT_TRUE(agent->hasPath() && !agent->isStopped()) << "walking its round";
    s.robot->OnSeeTarget(s.spy->GetComponent<VantorGame::Combat::VisionTarget>(), 1);
    s.g.Step();
    EXPECT_TRUE(s.spy->isCatched);
    EXPECT_TRUE(agent->isStopped()) << "the mover cancelled its walk";
}

TEST(RobotController, ItsGraphMustHaveThePatrolState) {
    engine::testing::World w;
    auto* go = w.Create("Robot");
    auto* fsm = go->AddComponent<engine::StateMachine>();
    fsm->states = {"Idle", "Chase"};
    fsm->entryState = "Idle";
    fsm->transitions = {{"Idle", "SeePlayer", "Chase"}};
    std::vector<std::string> problems = engine::CheckStateContract(RobotController::Contract(), fsm);
    ASSERT_FALSE(problems.empty()) << "a graph without \"侦察\"";
    EXPECT_NE(problems.front().find(RobotController::States::Patrol), std::string::npos) << problems.front();
    fsm->states = {RobotController::States::Patrol, "抓捕"};
    fsm->entryState = RobotController::States::Patrol;
    fsm->transitions = {{RobotController::States::Patrol, "SeePlayer", "抓捕"}};
    problems = engine::CheckStateContract(RobotController::Contract(), fsm);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}
