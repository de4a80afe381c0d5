/*
 * Tests the soldier's controller at two levels: on a soldier assembled in code, and on the shipped
 * prefab loaded from the assets. The Patrol fixture builds a floor, game flow, a distant spy and
 * one soldier, and leaves the game not started, so a test calls StartGame, moves the spy or a
 * setting, steps the world and reads the waypoint index, the agent's path and the fighter's
 * target. The ShippedSoldier fixture sets up layers, assets and the standard subsystems instead,
 * and lets the prefab supply the soldier's values. That second fixture changes process-wide state,
 * which its destructor puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionAlert.h"
#include "engine/render/MeshRenderer.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PatrolPath.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/RagdollController.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Managers/GameManager.h"
#include "game/Movement/Mover.h"
#include "game/Combat/VisionCone.h"
#include "game/Inventories/InventoryItem.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/Setup.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "engine/core/StateMachine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "SceneBuilders.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

using engine::testing::Machine;


// A floor with the game flow, the spy far away, and one soldier on it.
struct Patrol {
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;
    engine::GameObject* spy = nullptr;
    engine::GameObject* soldier = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Control::EnemyController* enemy = nullptr;
    Control::PatrolPath* path = nullptr;
    Attributes::Health* health = nullptr;
    Combat::Fighter* fighter = nullptr;

    /// `waypoints` empty: no route. The soldier starts at `start`, facing +z, with a pistol
    /// of `weaponRange`.
    explicit Patrol(std::vector<Vector3> waypoints, Vector3 start = {0, 0, 0}, bool loop = false,
                    float weaponRange = 2) {
        w->AddSubsystem<engine::PhysicsWorld>();
        w->AddSubsystem<engine::NavigationSystem>();
        // The floor's top lies at y = 0: the centre is at -0.1 and half the thickness is 0.1. It
        // reaches 20 out on each side, so the spy at z = -15 still stands on it.
        auto* floor = w.Create("Floor");
        floor->transform()->SetPosition({0, -0.1f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 0.2f, 40});

        // The whole cast is built inside one batch, so the controller's route and loop flag, set
        // after AddComponent, are in place before the batch closes and the first step runs.
        w->BeginBatch();
        auto* flow = w.Create("GameManager");
        // Each entry reads as from-state, trigger, to-state, with "*" standing for any state. The
        // pause and win entries are what the stand-still cases further down rely on.
        Machine(flow, "默认",
                {{"默认", "StartGame", "游戏开始"},
                 {"游戏开始", "GameWin", "游戏胜利"},
                 {"*", "Pause", "游戏暂停"},
                 {"*", "Unpause", "游戏恢复"}});
        gm = flow->AddComponent<Managers::GameManager>();
        spy = w.Create("Player");
        spy->tag = "Player";
        // Behind the soldier, who faces +z, and 15 away, so he stays unseen until a test moves
        // him.
        spy->transform()->SetPosition({0, 0, -15});
        spy->AddComponent<Attributes::Health>();
        spy->AddComponent<Combat::VisionTarget>();

        // Without waypoints path stays null, and the controller gets an empty reference, which is
        // the case with no route.
        if (!waypoints.empty()) {
            auto* route = w.Create("Route");
            for (const Vector3& p : waypoints) w.Create("WP", route)->transform()->SetPosition(p);
            path = route->AddComponent<Control::PatrolPath>();
        }
        soldier = w.Create("Soldier");
        soldier->transform()->SetPosition(start);
        soldier->AddComponent<engine::CapsuleCollider>();
        soldier->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);  // a mover, not navmesh geometry
        agent = soldier->AddComponent<engine::NavMeshAgent>();
        soldier->AddComponent<Core::ActionScheduler>();
        fighter = soldier->AddComponent<Combat::Fighter>();
        // Each Patrol makes its own weapon config, so the range set here cannot carry over to
        // another soldier.
        fighter->defaultWeapon = std::make_shared<Inventories::WeaponConfig>();
        fighter->defaultWeapon->weaponRange = weaponRange;
        health = soldier->AddComponent<Attributes::Health>();
        soldier->AddComponent<Movement::Mover>();
        soldier->AddComponent<Combat::EnemyVision>();
        soldier->AddComponent<Core::RagdollController>();
        Machine(soldier, "侦察", {{"*", "Die", "死亡"}});
        enemy = soldier->AddComponent<Control::EnemyController>();
        enemy->patrolPath = engine::Ref<Control::PatrolPath>(path);
        enemy->loopPath = loop;
        w->EndBatch();
        // This step runs with the game not yet started, so the index is still 0 and no arrival has
        // been recorded when a test takes over.
        w.Step();
    }
    Vector3 At() const { return soldier->transform()->position(); }
    // Measures in the floor plane only, so a height offset of the agent does not count as having
    // moved.
    float FlatDistance(const Vector3& p) const {
        Vector3 d = At() - p;
        d.y = 0;
        return glm::length(d);
    }
    /// The first `count` waypoint indices the soldier heads for, each time it changes
    /// (within `seconds`).
    std::vector<int> Walk(size_t count, float seconds) {
        // The index moves on at the moment of arrival, before the dwell, so each entry marks one
        // waypoint reached and names the next. The starting index is not recorded, and a route
        // whose index never changes would give an empty list once the time is up.
        std::vector<int> order;
        int last = enemy->currentWaypointIndex;
        for (int i = 0; i < int(seconds / w.dt) && order.size() < count; ++i) {
            w.Step();
            if (enemy->currentWaypointIndex != last) order.push_back(last = enemy->currentWaypointIndex);
        }
        return order;
    }
};

// Checks the index arithmetic alone by calling CycleWaypoint directly, with no step, navigation or
// running game. With three waypoints and no loop the index climbs 0, 1, 2, turns to 1 and 0, then
// climbs again; with the loop, 2 is followed by 0. Routes of one waypoint or none must stay at 0
// and never leave the range.
TEST(EnemyController, TheRouteLoopsOrTurnsBackAtEitherEnd) {
    struct Case {
        int waypoints;
        bool loop;
        std::vector<int> order;  // indices after each step from waypoint 0
    } cases[] = {
        {3, false, {1, 2, 1, 0, 1, 2, 1}},
        {3, true, {1, 2, 0, 1, 2, 0}},
        {2, false, {1, 0, 1, 0}},
        {4, true, {1, 2, 3, 0}},
        {1, false, {0, 0, 0}},
        {1, true, {0, 0}},
        {0, false, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::testing::World w;
        auto* route = w.Create("Route");
        // Left without positions, as only the number of children matters here.
        for (int i = 0; i < c.waypoints; ++i) w.Create("WP", route);
        auto* enemy = w.Create("Soldier")->AddComponent<Control::EnemyController>();
        enemy->patrolPath = engine::Ref<Control::PatrolPath>(route->AddComponent<Control::PatrolPath>());
        enemy->loopPath = c.loop;
        std::vector<int> order;
        for (size_t k = 0; k < c.order.size(); ++k) {
            enemy->CycleWaypoint();
            order.push_back(enemy->currentWaypointIndex);
        }
        EXPECT_EQ(order, c.order) << c.waypoints << " waypoints, loop " << c.loop;
    }
}

// The same orders as above, but walked through the navmesh. The soldier starts on waypoint 0, so
// the first change comes at once. The short dwell and faster pace keep the walk well inside the
// limit: six legs of 4 at 6 * 0.5 = 3 a second take about 8 s, plus 1.2 s of dwelling, against 30
// s allowed.
TEST(EnemyController, WalksTheRouteBackAndForthOrInALoop) {
    const std::vector<Vector3> line = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}};
    Patrol back(line);
    back.enemy->waypointDwellTime = 0.2f;
    back.enemy->patrolSpeedFraction = 0.5f;
    back.gm->StartGame();
    EXPECT_EQ(back.Walk(7, 30), (std::vector<int>{1, 2, 1, 0, 1, 2, 1}));

    Patrol loop(line, {0, 0, 0}, true);
    loop.enemy->waypointDwellTime = 0.2f;
    loop.enemy->patrolSpeedFraction = 0.5f;
    loop.gm->StartGame();
    EXPECT_EQ(loop.Walk(6, 30), (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

// Brackets the default dwell of 3 s: after one step and 2.9 s there is no path yet, and 0.2 s
// later there is. The index already names the next waypoint while the soldier still stands at the
// old one, so it must not be read as where he is.
TEST(EnemyController, StandsTheDwellTimeAtItsFirstWaypointBeforeWalkingOn) {
    Patrol p({{0, 0, 0}, {6, 0, 0}});
    p.gm->StartGame();
    p.w.Step();
    EXPECT_EQ(p.enemy->currentWaypointIndex, 1) << "arrived on its first frame";
    p.w.StepSeconds(2.9f);
    EXPECT_LT(p.FlatDistance({0, 0, 0}), 0.01f);
    EXPECT_FALSE(p.agent->hasPath());
    p.w.StepSeconds(0.2f);
    EXPECT_TRUE(p.agent->hasPath()) << "3 s passed";
    EXPECT_NEAR(glm::distance(p.agent->destination(), Vector3(6, 0, 0)), 0, 0.3f);
    EXPECT_FLOAT_EQ(p.agent->speed(), 6 * 0.2f);
    // At 1.2 a second he would cover 1.2 in this time; asking for 0.5 leaves room for getting up
    // to speed.
    p.w.StepSeconds(1);
    EXPECT_GT(p.At().x, 0.5f);
}

// The guard position is where he was created, not where he is when the game starts. The warp puts
// him 5 away, which takes a little over 4 s at a patrol speed of 1.2, so 6 s are enough.
TEST(EnemyController, WithoutARouteItWalksBackToWhereItStoodAtCreation) {
    Patrol p({}, {2, 0, 0});
    EXPECT_EQ(p.enemy->guardPosition.value(), Vector3(2, 0, 0));
    p.gm->StartGame();
    p.agent->Warp({7, 0, 0});
    p.w.StepSeconds(6);
    EXPECT_LT(p.FlatDistance({2, 0, 0}), 0.5f);
}

// The route starts 5 away from the soldier, so any walking shows as distance from the origin. Each
// case puts the game or one of the two characters into a state that must hold him still.
TEST(EnemyController, StandsStillUnlessTheLevelIsRunningAndBothAreAlive) {
    struct Case {
        const char* what;
        void (*set)(Patrol&);
    } cases[] = {
        {"not started", [](Patrol&) {}},
        {"paused", [](Patrol& p) { p.gm->StartGame(), p.gm->GamePause(); }},
        {"won", [](Patrol& p) { p.gm->StartGame(), p.gm->GameWin(); }},
        {"spy dead", [](Patrol& p) { p.gm->StartGame(), p.spy->GetComponent<Attributes::Health>()->TakeDamage(nullptr, 9); }},
        {"soldier dead", [](Patrol& p) { p.gm->StartGame(), p.health->TakeDamage(nullptr, 9); }},
    };
    for (const Case& c : cases) {
        Patrol p({{5, 0, 0}, {5, 0, 5}});
        c.set(p);
        p.w.StepSeconds(1);
        EXPECT_LT(p.FlatDistance({0, 0, 0}), 0.01f) << c.what;
        EXPECT_EQ(p.enemy->currentWaypointIndex, 0) << c.what;
        // Infinity means that no waypoint has been reached yet. Adding frame times leaves it
        // infinite, so this check shows that no arrival was recorded, not that the clock stood
        // still.
        EXPECT_EQ(p.enemy->timeSinceArrivedAtWaypoint, std::numeric_limits<float>::infinity()) << c.what;
    }
}

// The first half fires the vision's events by hand, with the game not started, to test the
// controller's memory alone. Losing some other target must not clear the one it remembers.
TEST(EnemyController, RemembersTheTargetItsVisionReportsUntilThatOneIsLost) {
    Patrol p({});
    auto* spy = p.spy->GetComponent<Combat::VisionTarget>();
    auto* other = p.w.Create("Other")->AddComponent<Combat::VisionTarget>();
    // More than 40 away and off the floor, so the vision itself does not pick this target up.
    other->transform()->SetPosition({30, 0, 30});
    auto* vision = p.soldier->GetComponent<Combat::EnemyVision>();
    EXPECT_FALSE(p.enemy->IsAggrevated());
    vision->onSeeTarget.Invoke(spy, 2);
    EXPECT_TRUE(p.enemy->IsAggrevated());
    EXPECT_EQ(p.enemy->seen_character.Get(), spy);
    vision->onLostTarget.Invoke(other);
    EXPECT_EQ(p.enemy->seen_character.Get(), spy) << "another target lost";
    vision->onLostTarget.Invoke(spy);
    EXPECT_FALSE(p.enemy->IsAggrevated());

    // Through the vision itself: the spy walks up behind the soldier.
    p.gm->StartGame();
    // Half a unit behind a soldier who faces +z: closeness alone gets him seen, outside the cone's
    // direction.
    p.spy->transform()->SetPosition({0, 0, -0.5f});
    p.w.Step();
    EXPECT_EQ(p.enemy->seen_character.Get(), spy);
}

// Uses two distances around a weapon range of 6: at 4 the spy is shot, at 8 he is still seen but
// out of reach. In the second case the soldier keeps his memory of the spy yet goes back to his
// route.
TEST(EnemyController, ShootsTheSpyItHasSeenOnlyWhileHeIsInWeaponRange) {
    Patrol p({{0, 0, 0}, {6, 0, 0}}, {0, 0, 0}, false, 6);
    p.enemy->waypointDwellTime = 0.5f;
    p.spy->transform()->SetPosition({0, 0, 4});
    p.gm->StartGame();
    p.w.Step(2);
    EXPECT_TRUE(p.enemy->IsAggrevated());
    EXPECT_EQ(p.fighter->target.Get(), p.spy->GetComponent<Attributes::Health>());
    // The cast turns the fighter into the interface pointer the scheduler holds, so that both
    // sides of the comparison have the same type.
    EXPECT_EQ(p.soldier->GetComponent<Core::ActionScheduler>()->CurrentAction(), static_cast<Core::IAction*>(p.fighter));
    // Four times the dwell of 0.5 s, so only the attack can be what keeps him from walking on.
    p.w.StepSeconds(2);
    EXPECT_LT(p.FlatDistance({0, 0, 0}), 0.01f) << "it stands and shoots";

    // Out of weapon range but still in sight: back on its round, never towards him.
    p.w.log().Clear();
    p.spy->transform()->SetPosition({0, 0, 8});
    float closest = 100;
    bool patrolledWhileAggravated = false;
    for (int i = 0; i < 200; ++i) {
        p.w.Step();
        // The route runs along x, away from the spy: at x = 6 the distance is 10. A chase would
        // bring it below the starting 8, and the 0.1 of slack allows for small drift.
        closest = std::min(closest, glm::distance(p.At(), Vector3(0, 0, 8)));
        // All of this must hold in one and the same frame; seeing the spy in one frame and walking
        // in another would not prove that he patrols while aggravated.
        patrolledWhileAggravated |= p.enemy->IsAggrevated() && p.agent->hasPath() && !p.agent->isStopped();
    }
    EXPECT_TRUE(patrolledWhileAggravated);
    EXPECT_TRUE(p.w.log().Contains("目标不在武器范围内！"));
    EXPECT_FALSE(p.fighter->target);
    EXPECT_GE(closest, 7.9f) << "no chase";
    EXPECT_GT(p.At().x, 3) << "walking its route";
}

// The dwell counts from when sight is lost, not from the start of the game. By then 1 s has gone
// by, so counting from the start would give about 3.8 s at the first check, past the 3 s limit,
// and the target would already be gone. Counted from the loss it is about 2.8 s, then 3.2 s.
TEST(EnemyController, KeepsShootingAfterLosingSightUntilItsDwellTimeIsOver) {
    Patrol p({{0, 0, 0}, {0, 0, -8}}, {0, 0, 0}, false, 6);
    p.spy->transform()->SetPosition({0, 0, 4});
    p.gm->StartGame();
    p.w.StepSeconds(1);
    ASSERT_TRUE(p.fighter->target);
    // Hides the spy without moving him, so he stays in weapon range and only the loss of sight
    // changes.
    p.spy->GetComponent<Combat::VisionTarget>()->visible = false;
    p.w.Step(2);
    EXPECT_FALSE(p.enemy->IsAggrevated());
    EXPECT_EQ(p.enemy->currentWaypointIndex, 1) << "standing at its waypoint";
    p.w.StepSeconds(2.8f);
    EXPECT_TRUE(p.fighter->target) << "still within the 3 s at the waypoint";
    p.w.StepSeconds(0.4f);
    EXPECT_FALSE(p.fighter->target) << "the next move cancelled the attack";
    EXPECT_TRUE(p.agent->hasPath());
}

// No step runs between the damage and the checks, so everything that death switches off or on must
// happen within the TakeDamage call.
TEST(EnemyController, DyingTurnsItIntoARagdollWithoutVisionOrCollider) {
    Patrol p({});
    auto* hand = p.w.Create("LeftHand", p.soldier);
    auto* ik = hand->AddComponent<engine::ArmIK>();
    auto* bone = p.w.Create("Hips", p.soldier);
    bone->AddComponent<engine::BoxCollider>();
    auto* body = bone->AddComponent<engine::Rigidbody>();
    // The bone was added after the fixture's first step, so the ragdoll has to gather its bodies
    // again before it can release this one.
    p.soldier->GetComponent<Core::RagdollController>()->InitRagdoll();
    p.gm->StartGame();
    p.w.log().Clear();
    p.health->TakeDamage(nullptr, 100);
    auto* fsm = p.soldier->GetComponent<engine::StateMachine>();
    EXPECT_EQ(fsm->CurrentState(), "死亡");
    EXPECT_TRUE(p.w.log().Contains("Soldier进入状态：死亡"));
    EXPECT_FALSE(p.soldier->GetComponent<Combat::EnemyVision>()->activeVision);
    EXPECT_FALSE(p.soldier->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(ik->enabled());
}

// The shipped soldier prefab on an engine with the standard subsystems, over the
// source tree's assets: floor, game flow and a spy.
class ShippedSoldier : public ::testing::Test {
protected:
    // The order matters: types are registered before assets are read, and the layer table is
    // loaded before NameToLayer looks up "Ground" and "Player". The soldier is not made here,
    // because each test instantiates the prefab itself.
    ShippedSoldier() {
        RegisterAll(components, assetTypes);
        engine::UseAssetsRoot(db, db.Root());  // pictures too: the soldier's alert mark
        db.MakeCurrent();
        Inventories::InventoryItem::ResetCatalogue();
        std::vector<engine::LoadError> errors;
        EXPECT_TRUE(engine::LoadLayerTable(std::string(VANTOR_SOURCE_DIR) + "/assets", errors));
        engine::SubsystemOptions options;
        options.assets = &db;
        engine::AddStandardSubsystems(w.engine(), std::move(options));

        auto* floor = w.Create("Floor");
        floor->SetLayer(engine::Layers::NameToLayer("Ground"));
        floor->transform()->SetPosition({0, -0.1f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 0.2f, 40});
        w->BeginBatch();
        auto* flow = w.Create("GameManager");
        Machine(flow, "默认", {{"默认", "StartGame", "游戏开始"}});
        gm = flow->AddComponent<Managers::GameManager>();
        spy = w.Create("Spy");
        spy->tag = "Player";
        spy->SetLayer(engine::Layers::NameToLayer("Player"));
        spy->transform()->SetPosition({0, 0, -6});
        spy->AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});
        spy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        spyHealth = spy->AddComponent<Attributes::Health>();
        spy->AddComponent<Combat::VisionTarget>();
        w->EndBatch();
    }
    // Undoes the three process-wide changes of the constructor: the item catalogue, the layer
    // table and the current asset database. Without this, later tests in the same run would start
    // from this fixture's assets.
    ~ShippedSoldier() override {
        Inventories::InventoryItem::ResetCatalogue();
        engine::Layers::ResetToDefaults();
        engine::AssetDatabase::Global().MakeCurrent();
    }

    // Declaration order is part of the design. The database holds pointers to both registries, and
    // the world's subsystems are given the database, so the world must come last to be destroyed
    // first.
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetDatabase db{std::string(VANTOR_SOURCE_DIR) + "/assets", &components, &assetTypes};
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;
    engine::GameObject* spy = nullptr;
    Attributes::Health* spyHealth = nullptr;
};

// Goes through a whole life of the prefab: patrol with the spy behind him, attack once the spy
// stands in front, then death. No tuning value is set here, so a change to the authored prefab can
// break this test.
TEST_F(ShippedSoldier, PatrolsSeesShootsAndDiesAsAuthored) {
    auto prefab = db.LoadPrefab("prefabs/Soldier");
    ASSERT_TRUE(prefab);
    engine::GameObject* soldier = prefab->Instantiate(w.engine(), Vector3(0), engine::Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(soldier);
    auto* fsm = soldier->GetComponent<engine::StateMachine>();
    auto* enemy = soldier->GetComponent<Control::EnemyController>();
    gm->StartGame();
    w.Step(3);
    EXPECT_EQ(fsm->CurrentState(), "侦察");
    EXPECT_EQ(enemy->player.Get(), spy);
    auto* cone = soldier->GetComponent<Combat::EnemyVision>()->vision.Get();
    ASSERT_TRUE(cone);
    EXPECT_TRUE(cone->render_far) << "two bands";
    EXPECT_NE(soldier->transform()->Find("Model/SkinSuite"), nullptr) << "dressed in its skin";
    EXPECT_GT(soldier->GetComponent<Core::RagdollController>()->ragdollRigidbodys.size(), 5u);
    EXPECT_LT(cone->transform()->position().y, 0.5f) << "drawn near the floor";

    spy->transform()->SetPosition({0, 0, 6});
    w.Step(2);
    EXPECT_EQ(fsm->CurrentState(), "攻击");
    for (int i = 0; i < 300 && !spyHealth->IsDead(); ++i) w.Step();
    EXPECT_TRUE(spyHealth->IsDead()) << "shot with its pistol";

    auto* health = soldier->GetComponent<Attributes::Health>();
    health->TakeDamage(spy, 1000);
    w.Step(2);
    EXPECT_EQ(fsm->CurrentState(), "死亡");
    EXPECT_FALSE(soldier->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(cone->gameObject()->activeSelf());
    // The message indexes the first error without checking, which works because the streamed part
    // is evaluated only when the expectation fails, that is, when the list is not empty.
    EXPECT_TRUE(w.log().Errors().empty()) << w.log().Errors()[0];
}

// What the player sees of the soldier's vision: the cone's colour follows how well he sees
// the spy, and a mark stands over him while he has the spy in sight.
TEST_F(ShippedSoldier, ShowsWhatItSeesOnItsConeAndWithAMark) {
    auto prefab = db.LoadPrefab("prefabs/Soldier");
    ASSERT_TRUE(prefab);
    engine::GameObject* soldier = prefab->Instantiate(w.engine(), Vector3(0), engine::Quaternion(1, 0, 0, 0));
    // Here the list is checked first, as instantiation could fail without having logged an error.
    ASSERT_TRUE(soldier) << (w.log().Errors().empty() ? "" : w.log().Errors().front());
    auto* alert = soldier->GetComponent<Combat::VisionAlert>();
    ASSERT_NE(alert, nullptr);
    engine::GameObject* mark = alert->mark.Get();
    ASSERT_NE(mark, nullptr);
    spyHealth->Heal(1e6f, true);  // he stays alive while the soldier shoots
    gm->StartGame();
    w.Step(3);
    auto* cone = soldier->GetComponent<Combat::EnemyVision>()->vision.Get();
    ASSERT_TRUE(cone && cone->render && cone->render_far);
    // Copies, taken while the spy is behind the soldier, so they keep the calm colours after the
    // materials change.
    const engine::Color calmNear = cone->render->material.color, calmFar = cone->render_far->material.color;
    // Leaves out alpha, which is compared on its own because sighting must change the hue but not
    // the transparency.
    auto rgb = [](engine::Color c) { return Vector3(c.r, c.g, c.b); };

    struct Case {
        const char* where;
        float z;
        int32_t grade;
    };
    // Grade -1 is unseen, and 0, 1 and 2 go from touching to the outer band. The list starts and
    // ends unseen, so the last case also proves that the calm colours come back after a sighting.
    const Case cases[] = {{"behind him", -6, -1}, {"in the outer band", 6, 2}, {"in the near band", 2.5f, 1},
                          {"touching", 0.6f, 0},  {"out of range", 12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        spy->transform()->SetPosition({0, 0, c.z});
        w.Step(2);
        EXPECT_EQ(alert->Grade(), c.grade);
        EXPECT_EQ(mark->activeSelf(), c.grade >= 0) << "the mark shows exactly while he sees the spy";
        // Grades 0 and 1 share the near colour and only 2 takes the far one. Both bands take the
        // same hue: at z = 2.5 the grade is 1, so the near and the far band both turn to
        // nearSightColor.
        const engine::Color* hue = c.grade < 0 ? nullptr : c.grade == 2 ? &alert->farSightColor : &alert->nearSightColor;
        EXPECT_EQ(rgb(cone->render->material.color), hue ? rgb(*hue) : rgb(calmNear));
        EXPECT_EQ(rgb(cone->render_far->material.color), hue ? rgb(*hue) : rgb(calmFar));
        EXPECT_EQ(cone->render->material.color.a, calmNear.a) << "as see-through as authored";
    }
    // The last case left the spy out of range with the mark hidden. He is brought back into sight
    // first, so that the mark's disappearance can only be due to the soldier's death.
    spy->transform()->SetPosition({0, 0, 6});
    w.Step(2);
    ASSERT_TRUE(mark->activeSelf());
    soldier->GetComponent<Attributes::Health>()->TakeDamage(spy, 1000);
    w.Step(2);
    EXPECT_FALSE(mark->activeSelf()) << "a dead soldier sees nothing";
}

}  // namespace
