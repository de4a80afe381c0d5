// The autopilot on small levels written here over the shipped spy and game-flow
// templates: waiting out a sweeping cone, the way it predicts, branch choice, outcomes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PlayerController.h"
#include "GameWorld.h"
#include "game/Control/EnemyController.h"
#include "game/Levels/LevelPath.h"
#include "game/Managers/GameManager.h"
#include "game/Props/DoorSystem.h"
#include "game/VantorGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "SceneBuilders.h"

using VantorGame::Combat::EnemyVision;
using VantorGame::Combat::VisionTarget;
using VantorGame::Control::Autopilot;
using VantorGame::Control::PlayerController;
using VantorGame::Managers::GameManager;
using engine::Vector3;

namespace {

using engine::testing::Pos;
using engine::testing::Path;

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";
constexpr float kPi = 3.14159265f;



std::string Finish(float x, float z) {
    return R"({"prefab": "prefabs/props/FinishVolume", "transform": {"position": )" + Pos(x, z) + "}}";
}

// How a soldier turns to and fro about the vertical: yaw = mid - swing * cos(2 pi (t - peak) / period),
// so at time `peak` it looks furthest towards mid - swing.
struct Sweep {
    float mid = -45, swing = 45, period = 8, peak = 1.8f;
};

class Sweeper : public engine::Component {
public:
    float mid = 0, swing = 0, period = 1, peak = 0;
    float t = 0;
    void Update() override {
        t += engine::Time::deltaTime();
        Apply();
    }
    void Apply() {
        const float yaw = mid - swing * std::cos(2 * kPi * (t - peak) / period);
        transform()->SetRotation(engine::math::AngleAxis(yaw, {0, 1, 0}));
    }
};

// Switches a laser's beam (a child object) on for `on` seconds and off for `off`, starting
// on; a negative `off` leaves it as it is.
class Blinker : public engine::Component {
public:
    engine::GameObject* beam = nullptr;
    float on = 1, off = 1, t = 0;
    void Update() override {
        if (off < 0 || !beam) return;
        t += engine::Time::deltaTime();
        beam->SetActive(std::fmod(t, on + off) < on);
    }
};

// A laser beam across the way at depth z (4 wide, at knee-to-chest height), as scene text.
std::string Laser(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Pos(x, z) + R"(}, "children": [
        {"name": "Beam", "transform": {"position": [0, 0.9, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4.0, 0.12, 0.12]},
                        {"type": "VantorGame.Traps.LaserTrap"}]}]})";
}

struct AutoLevel {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    PlayerController* spy = nullptr;
    GameManager* flow = nullptr;
    EnemyVision* soldier = nullptr;
    int sightings = 0;

    AutoLevel() {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
    }
    // The game flow, a floor, the spy on path "main" and `extra` objects; the spy can
    // be seen. Runs the first frame.
    void Load(const std::string& mainPath, const std::vector<std::string>& extra) {
        std::string objects = R"({"prefab": "prefabs/GameFlow"},
          {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.1, 20], "scale": [80, 0.2, 80]},
           "components": [{"type": "BoxCollider"}]},
          {"prefab": "prefabs/Player", "id": "player", "overrides": [{"type": "VantorGame.Control.PlayerController",
           "fields": {"path": {"ref": "main"}}}]}, )" +
                              mainPath;
        for (auto& e : extra) objects += ", " + e;
        auto* scenes = engine::SceneManager::Of(&g.engine());
        ASSERT_TRUE(scenes->LoadSceneFromString("{\"objects\": [" + objects + "]}", "scenes/Auto.json"))
            << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
        spy = g->FindObjectOfType<PlayerController>();
        flow = GameManager::Instance();
        ASSERT_NE(spy, nullptr);
        ASSERT_NE(flow, nullptr);
        spy->gameObject()->AddComponent<VisionTarget>();
        g.Step();
    }
    // A soldier at (x, z) with its eye `eye` up, its cone sweeping as `sweep` says.
    void AddSoldier(float x, float z, Sweep sweep, float eyeHeight = 1.5f) {
        auto* go = g.world().Create("Soldier");
        go->transform()->SetPosition({x, 0, z});
        auto* eye = g.world().Create("Eye", go);
        eye->transform()->SetLocalPosition({0, eyeHeight, 0});
        auto* s = go->AddComponent<Sweeper>();
        s->mid = sweep.mid, s->swing = sweep.swing, s->period = sweep.period, s->peak = sweep.peak;
        s->Apply();
        soldier = go->AddComponent<EnemyVision>();
        soldier->eye = engine::Ref<engine::Transform>(eye->transform());
        soldier->onSeeTarget.AddListener([this](VisionTarget*, int32_t) { ++sightings; });
    }
    Autopilot* Pilot(bool careful = true) {
        auto* pilot = spy->gameObject()->AddComponent<Autopilot>();
        pilot->careful = careful;
        return pilot;
    }
    /// Makes the laser named `name` blink; off < 0: the beam stays on, or off when `lit` is false.
    void Blink(const std::string& name, float on, float off, bool lit = true) {
        engine::GameObject* laser = g->Find(name);
        ASSERT_NE(laser, nullptr);
        auto* b = laser->AddComponent<Blinker>();
        b->beam = laser->transform()->GetChild(0)->gameObject();
        b->on = on, b->off = off;
        b->beam->SetActive(lit);
    }
    /// Plays until the pilot has an outcome or `frames` have passed.
    void Play(Autopilot* pilot, int frames) {
        for (int i = 0; i < frames && pilot->result() == Autopilot::Result::None; ++i) g.Step();
    }
    bool Won() const { return flow->IsGameOver() == 1; }
};

// A straight path north past a soldier 8 to the east whose cone swings from the path
// to along it and back every 8 s, with a finish line near the end.
const std::string kStraight = Path("main", {{0, 0}, {0, 40}});
void CrossingLevel(AutoLevel& l) {
    l.Load(kStraight, {Finish(0, 36)});
    l.AddSoldier(8, 18, Sweep{});
}

TEST(Autopilot, WaitsForTheSweepingConeThenPassesUnseenWhereAWalkerIsSeen) {
    AutoLevel careful;
    CrossingLevel(careful);
    Autopilot* pilot = careful.Pilot();
    std::vector<int32_t> reports;
    pilot->onFinished.AddListener([&](int32_t r) { reports.push_back(r); });
    bool stoodStill = false;
    for (int i = 0; i < 1500 && pilot->result() == Autopilot::Result::None; ++i) {
        careful.g.Step();
        stoodStill = stoodStill || (careful.flow->IsGameStart() && !careful.spy->isMoving && !careful.Won());
    }
    EXPECT_EQ(pilot->result(), Autopilot::Result::Won);
    EXPECT_TRUE(careful.Won());
    EXPECT_EQ(careful.sightings, 0) << "the careful spy is never seen";
    EXPECT_TRUE(stoodStill);
    EXPECT_GE(pilot->waits(), 1);
    EXPECT_EQ(reports, std::vector<int32_t>{int32_t(Autopilot::Result::Won)}) << "reported once";
    EXPECT_TRUE(careful.g.log().Contains("autoplay: won"));
    careful.g.Step(10);
    EXPECT_EQ(reports.size(), 1u);

    AutoLevel walker;
    CrossingLevel(walker);
    for (int i = 0; i < 1500 && !walker.Won(); ++i) {
        walker.spy->StartMove();  // the pad is held throughout
        walker.g.Step();
    }
    EXPECT_GT(walker.sightings, 0) << "walking straight on crosses the cone";

    // The autopilot made careless is that walker: it never lets go of the pad.
    AutoLevel careless;
    CrossingLevel(careless);
    Autopilot* walking = careless.Pilot();
    walking->careful = false;
    bool stopped = false;
    for (int i = 0; i < 1500 && walking->result() == Autopilot::Result::None; ++i) {
        careless.g.Step();
        stopped = stopped || (careless.flow->IsGameStart() && !careless.spy->isMoving && !careless.Won() &&
                             !careless.spy->isDeaded);
    }
    EXPECT_GT(careless.sightings, 0);
    EXPECT_FALSE(stopped) << "the pad is held from start to end";
    EXPECT_EQ(walking->waits(), 0);
}

TEST(Autopilot, StaysPutWhileAConeCoversTheWayAheadAndIgnoresConesBehindWalls) {
    // The cone stares at the path 6 ahead of the spy's start.
    const Sweep staring{-90, 0, 8, 0};
    AutoLevel open;
    open.Load(kStraight, {Finish(0, 36)});
    open.AddSoldier(5, 6, staring);
    Autopilot* pilot = open.Pilot();
    open.g.Step(100);
    EXPECT_EQ(open.spy->transform()->position().z, 0.0f) << "6 ahead is within a second's walk";
    EXPECT_EQ(open.sightings, 0);
    EXPECT_TRUE(pilot->WayAheadSeen());
    open.soldier->activeVision = false;
    for (int i = 0; i < 500 && pilot->result() == Autopilot::Result::None; ++i) open.g.Step();
    EXPECT_EQ(pilot->result(), Autopilot::Result::Won) << "a soldier whose vision is off sees nothing";

    AutoLevel walled;
    walled.Load(kStraight, {Finish(0, 36), R"({"name": "Wall", "transform": {"position": [2.5, 1, 6], "scale": [0.4, 3, 8]},
        "components": [{"type": "BoxCollider"}]})"});
    walled.AddSoldier(5, 6, staring);
    Autopilot* behindWall = walled.Pilot();
    for (int i = 0; i < 500 && behindWall->result() == Autopilot::Result::None; ++i) walled.g.Step();
    EXPECT_EQ(behindWall->result(), Autopilot::Result::Won);
    EXPECT_EQ(walled.sightings, 0);
    EXPECT_EQ(behindWall->waits(), 0);
}

TEST(Autopilot, PredictsTheWayAlongThePathUpToACrossPointOrTheEnd) {
    struct Case {
        const char* what;
        std::string paths;
        Vector3 last;
        size_t points;
    } cases[] = {
        {"round a corner to the path's end", Path("main", {{0, 0}, {0, 4}, {3, 4}}), {3, 0, 4}, 28},
        {"a full second down a long path", Path("main", {{0, 0}, {0, 30}}), {0, 0, 10}, 40},
        {"up to the cross point", Path("main", {{0, 0}, {0, 4}, {3, 4}}, R"("crossPoint": {"ref": "main_1"})"),
         {0, 0, 4}, 16},
        {"on to the next path's start",
         Path("main", {{0, 0}, {0, 2}}, R"("nextPath": {"ref": "next"})") + ", " + Path("next", {{5, 0}, {5, 20}}),
         {5, 0, 8}, 8 + 1 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLevel l;
        l.Load(c.paths, {});
        Autopilot* pilot = l.Pilot();
        std::vector<Vector3> way = pilot->PredictWay(1);
        ASSERT_EQ(way.size(), c.points);
        EXPECT_NEAR(way.back().x, c.last.x, 1e-4f);
        EXPECT_NEAR(way.back().z, c.last.z, 1e-4f);
        EXPECT_NEAR(way.front().z, 0.25f, 1e-4f) << "the current position is not part of the way";
    }
}

TEST(Autopilot, PicksTheFirstBranch) {
    AutoLevel l;
    l.Load(Path("main", {{0, 0}, {0, 5}}, R"("crossPoint": {"ref": "main_1"}, "branchPaths": [{"ref": "left"}, {"ref": "right"}])"),
           {Path("left", {{0, 5}, {-20, 5}}), Path("right", {{0, 5}, {20, 5}}), Finish(-15, 5)});
    Autopilot* pilot = l.Pilot();
    for (int i = 0; i < 500 && pilot->result() == Autopilot::Result::None; ++i) l.g.Step();
    EXPECT_EQ(pilot->result(), Autopilot::Result::Won);
    EXPECT_TRUE(l.g.log().Contains("选择分支：0"));
    EXPECT_LT(l.spy->transform()->position().x, -10);
}

TEST(Autopilot, ReportsDeathFailureAndCaptureOnce) {
    struct Case {
        const char* what;
        void (*act)(AutoLevel&);
        Autopilot::Result result;
        const char* line;
    } cases[] = {
        {"shot dead",
         [](AutoLevel& l) { l.spy->health->TakeDamage(nullptr, l.spy->health->GetHealthPoints() + 1); },
         Autopilot::Result::Dead, "autoplay: dead"},
        {"the level failed", [](AutoLevel& l) { l.flow->OnGameFailHandler(); }, Autopilot::Result::Dead,
         "autoplay: dead"},
        {"caught in a cage", [](AutoLevel& l) { l.spy->Catched(); }, Autopilot::Result::Caught, "autoplay: caught"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLevel l;
        l.Load(kStraight, {});
        Autopilot* pilot = l.Pilot();
        int reports = 0;
        pilot->onFinished.AddListener([&](int32_t r) {
            ++reports;
            EXPECT_EQ(r, int32_t(c.result));
        });
        l.g.Step(10);
        ASSERT_TRUE(l.spy->isMoving) << "walking an empty level";
        c.act(l);
        l.g.Step(5);
        EXPECT_EQ(pilot->result(), c.result);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(l.g.log().Contains(c.line));
    }
}

// A laser across the way: the autopilot crosses a blinking beam in its off phase once it has
// seen that the phase lasts long enough to clear the beam, waits for good before a beam that
// stays on or goes off too briefly, and walks through one that is off for good; the careless
// walker dies in a lit beam.
TEST(Autopilot, CrossesALaserOnlyInAnOffPhaseLongEnoughToClearIt) {
    struct Case {
        const char* what;
        float on, off;
        bool lit;
        Autopilot::Result careful, careless;
        bool waits;
    } cases[] = {
        {"blinking a second on, a second off", 1, 1, true, Autopilot::Result::Won, Autopilot::Result::Dead, true},
        {"off too briefly to cross from where it waits", 1, 0.35f, true, Autopilot::Result::None,
         Autopilot::Result::Dead, true},
        {"on for good", 1, -1, true, Autopilot::Result::None, Autopilot::Result::Dead, true},
        {"off for good", 1, -1, false, Autopilot::Result::Won, Autopilot::Result::Won, false},
    };
    for (const Case& c : cases) {
        for (bool careful : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (careful ? ", careful" : ", careless"));
            AutoLevel l;
            l.Load(kStraight, {Finish(0, 30), Laser("Laser", 0, 6)});
            l.Blink("Laser", c.on, c.off, c.lit);
            Autopilot* pilot = l.Pilot(careful);
            l.Play(pilot, 600);
            EXPECT_EQ(pilot->result(), careful ? c.careful : c.careless)
                << Autopilot::ResultName(pilot->result()) << " at z " << l.spy->transform()->position().z;
            if (careful) {
                EXPECT_EQ(pilot->hazardWaits() > 0, c.waits);
                EXPECT_FALSE(l.spy->health->IsDead());
            }
        }
    }
}

// The way ahead comes into a cone's sight while the spy is crossing a laser's line in its
// off phase: he steps out of the line before he waits, and the beam coming on again finds
// nobody.
TEST(Autopilot, NeverWaitsAcrossALasersLine) {
    AutoLevel l;
    l.Load(kStraight, {Finish(0, 36), Laser("Laser", 0, 4)});
    l.Blink("Laser", 0.5f, 3, false);
    l.g->Find("Laser")->GetComponent<Blinker>()->t = 0.5f;  // off for the next 3 s
    l.AddSoldier(5, 8, Sweep{-90, 0, 8, 0});
    l.soldier->activeVision = false;
    Autopilot* pilot = l.Pilot();
    for (int i = 0; i < 300 && l.spy->transform()->position().z < 3.8f; ++i) l.g.Step();
    ASSERT_GE(l.spy->transform()->position().z, 3.8f) << "the spy walks into the laser's line";
    l.soldier->activeVision = true;
    l.Play(pilot, 240);
    const float z = l.spy->transform()->position().z;
    EXPECT_EQ(pilot->result(), Autopilot::Result::None) << Autopilot::ResultName(pilot->result());
    EXPECT_FALSE(l.spy->health->IsDead());
    EXPECT_GT(z, 4.4f) << "out of the beam's line";
    EXPECT_LT(z, 5.5f) << "and waiting short of the cone";
    EXPECT_EQ(l.sightings, 0);
}

// A locked door on the way: the autopilot stops short of the leaf (the careless walker walks
// through it) and goes on once the door has opened.
TEST(Autopilot, WaitsBeforeADoorLeafUntilTheDoorHasOpened) {
    const std::string door = R"({"prefab": "prefabs/props/Door", "name": "Door", "transform": {"position": [0, 0, 8]},
        "overrides": [{"type": "VantorGame.Props.DoorSystem", "fields": {"locked": true}}]})";
    AutoLevel careless;
    careless.Load(kStraight, {Finish(0, 30), door});
    Autopilot* walker = careless.Pilot(false);
    careless.Play(walker, 200);
    EXPECT_EQ(walker->result(), Autopilot::Result::Won) << "the leaf stops nobody who walks on";

    AutoLevel l;
    l.Load(kStraight, {Finish(0, 30), door});
    Autopilot* pilot = l.Pilot();
    l.Play(pilot, 200);
    EXPECT_EQ(pilot->result(), Autopilot::Result::None);
    const float z = l.spy->transform()->position().z;
    EXPECT_LT(z, 8 - 0.08f - 0.35f) << "short of the leaf";
    EXPECT_GT(z, 8 - 3.0f) << "inside the door's volume, where it would open";
    EXPECT_GT(pilot->hazardWaits(), 0);
    auto* doorSystem = l.g->FindObjectOfType<VantorGame::Props::DoorSystem>();
    ASSERT_NE(doorSystem, nullptr);
    doorSystem->unlockDoor();
    l.Play(pilot, 300);
    EXPECT_EQ(pilot->result(), Autopilot::Result::Won);
}

// At a cross point the autopilot takes the way it can win: not the one a lit laser bars, a
// locked door closes or a soldier watches, whichever comes first in the list.
TEST(Autopilot, PicksABranchItCanWin) {
    struct Case {
        const char* what;
        std::string onFirstWay;
        bool soldier;
    } cases[] = {
        {"a laser that is always on", Laser("Laser", -10, 10), false},
        {"a locked door", R"({"prefab": "prefabs/props/Door", "name": "Door", "transform": {"position": [-10, 0, 10]},
            "overrides": [{"type": "VantorGame.Props.DoorSystem", "fields": {"locked": true}}]})",
         false},
        {"a soldier's reach", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLevel l;
        std::vector<std::string> extra = {Path("left", {{0, 5}, {-10, 5}, {-10, 30}}),
                                          Path("right", {{0, 5}, {10, 5}, {10, 30}}), Finish(-10, 26), Finish(10, 26)};
        if (!c.onFirstWay.empty()) extra.push_back(c.onFirstWay);
        l.Load(Path("main", {{0, 0}, {0, 5}},
                    R"("crossPoint": {"ref": "main_1"}, "branchPaths": [{"ref": "left"}, {"ref": "right"}])"),
               extra);
        if (c.soldier) l.AddSoldier(-16, 18, Sweep{90, 0, 8, 0});
        Autopilot* pilot = l.Pilot();
        l.Play(pilot, 600);
        EXPECT_EQ(pilot->result(), Autopilot::Result::Won);
        EXPECT_TRUE(l.g.log().Contains("选择分支：1"));
        EXPECT_GT(l.spy->transform()->position().x, 5);
    }
}

// On a level won by the death of every soldier, the autopilot does not walk to the end of the
// way, where the spy would stop for good, while a soldier still stands; the careless walker does.
TEST(Autopilot, OnABossLevelKeepsOffTheEndWhileSoldiersLive) {
    const std::vector<std::string> bossLevel = {
        R"({"name": "Levels", "components": [{"type": "VantorGame.Levels.LevelsManager", "currentLevelIndex": 5}]})",
        R"({"prefab": "prefabs/Soldier", "name": "Soldier", "transform": {"position": [30, 0, 60], "rotation": [0, 0, 0]}})",
        R"({"name": "Wall", "transform": {"position": [25, 1, 55], "scale": [20, 4, 0.5]}, "components": [{"type": "BoxCollider"}]})"};
    const std::string shortWay = Path("main", {{0, 0}, {0, 12}});
    for (bool careful : {true, false}) {
        SCOPED_TRACE(careful ? "careful" : "careless");
        AutoLevel l;
        l.Load(shortWay, bossLevel);
        auto* soldier = l.g->FindObjectOfType<VantorGame::Control::EnemyController>();
        ASSERT_NE(soldier, nullptr);
        Autopilot* pilot = l.Pilot(careful);
        l.Play(pilot, 300);
        EXPECT_EQ(pilot->result(), Autopilot::Result::None);
        EXPECT_EQ(l.spy->isWin, !careful) << "z " << l.spy->transform()->position().z;
        if (!careful) continue;
        EXPECT_GT(l.spy->transform()->position().z, 6) << "he walks up to near the end";
        soldier->GetComponent<VantorGame::Attributes::Health>()->TakeDamage(nullptr, 1e6f);
        l.Play(pilot, 10);
        EXPECT_EQ(pilot->result(), Autopilot::Result::Won) << "the last soldier down wins the level";
    }
}

// Before a cone that stares across the way, the autopilot waits beside a crate that hides it
// from that soldier, not out in the open where it stood when the cone came into view.
TEST(Autopilot, WaitsInCoverRatherThanInTheOpen) {
    const Sweep staring{-90, 0, 8, 0};
    const std::string crate = R"({"prefab": "prefabs/props/CoverCrate", "name": "Crate", "transform": {"position": [1, 0, 6.5]}})";
    for (bool withCrate : {true, false}) {
        SCOPED_TRACE(withCrate ? "a crate beside the way" : "no cover");
        AutoLevel l;
        std::vector<std::string> extra = {Finish(0, 36)};
        if (withCrate) extra.push_back(crate);
        l.Load(kStraight, extra);
        // Low, as the shipped soldiers' eyes are: a crate hides the spy from it.
        l.AddSoldier(5, 9, staring, 0.3f);
        Autopilot* pilot = l.Pilot();
        l.Play(pilot, 150);
        const float z = l.spy->transform()->position().z;
        EXPECT_EQ(l.sightings, 0);
        EXPECT_EQ(pilot->result(), Autopilot::Result::None);
        if (withCrate) {
            EXPECT_GT(z, 4.5f) << "walked up to the crate";
            EXPECT_LT(z, 6.1f) << "short of the cone";
            EXPECT_TRUE(pilot->ShelteredAt(l.spy->transform()->position()));
        } else {
            EXPECT_EQ(z, 0.0f) << "nothing to hide behind: it waits where it stands";
        }
        l.soldier->activeVision = false;
        l.Play(pilot, 500);
        EXPECT_EQ(pilot->result(), Autopilot::Result::Won);
    }
}

// A robot walking towards the way keeps facing the way it walks: the autopilot waits while
// the robot is still far, rather than walking on to a spot the robot will see on arrival.
TEST(Autopilot, KeepsOutOfWhereAWalkingPatrollerIsHeading) {
    const std::string robot = R"({"id": "route", "name": "Route", "components": [{"type": "VantorGame.Control.PatrolPath"}],
        "children": [{"name": "WP0", "transform": {"position": [4, 0, 3]}}, {"name": "WP1", "transform": {"position": [11, 0, 3]}}]},
      {"prefab": "prefabs/Robot", "transform": {"position": [11, 0, 3], "rotation": [0, -90, 0]},
       "overrides": [{"type": "VantorGame.Control.RobotController",
                      "fields": {"patrolPath": {"ref": "route", "component": "VantorGame.Control.PatrolPath"}}}]})";
    AutoLevel l;
    l.Load(kStraight, {Finish(0, 36), robot});
    Autopilot* pilot = l.Pilot();
    auto* vision = l.g->FindObjectOfType<EnemyVision>();
    ASSERT_NE(vision, nullptr);
    l.g.Step(3);
    for (float z : {1.0f, 3.0f, 5.0f})
        EXPECT_FALSE(Autopilot::CanVisionSeePoint(*vision, Vector3(0, 0, z), l.spy->gameObject()))
            << "the way at " << z << " is out of its sight now";
    EXPECT_TRUE(pilot->WayAheadSeen()) << "but not from 4 m off, where it is heading";
    EXPECT_FALSE(l.spy->isMoving);
}

}  // namespace
