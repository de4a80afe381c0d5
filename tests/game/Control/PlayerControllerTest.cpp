// The spy over the shipped player, barrel and game-flow templates, in small scenes
// written here: walking, targeting, cover, branch, capture, death and revival.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Attributes/Health.h"
#include "game/Attributes/HealthBar.h"
#include "engine/ui/Canvas.h"
#include "game/Audios/MusicManager.h"
#include "game/Combat/Fighter.h"
#include "game/Control/PlayerController.h"
#include "GameWorld.h"
#include "game/Levels/LevelPath.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Core/RagdollController.h"
#include "game/UI/AimIcon.h"
#include "engine/physics/Rigidbody.h"
#include "game/VantorGame.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "SceneBuilders.h"

using VantorGame::Attributes::Health;
using VantorGame::Control::PlayerController;
using VantorGame::Levels::LevelPath;
using VantorGame::Managers::GameManager;

namespace {

using engine::testing::Pos;
using engine::testing::Path;

// Whether the music manager was asked for a clip (it caches each clip it played).
bool Played(const std::string& path) {
    auto* music = VantorGame::Audios::MusicManager::Instance();
    return music && music->audioClipDict.count(path) == 1;
}

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";


std::string Barrel(const std::string& name, float x, float z) {
    return R"({"prefab": "prefabs/props/Barrel", "name": ")" + name + R"(", "transform": {"position": )" + Pos(x, z) +
           "}}";
}

std::string Soldier(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "layer": "Enemy", "transform": {"position": )" + Pos(x, z) +
           R"(}, "components": [
             {"type": "VantorGame.Stats.BaseStats", "characterClass": "Bandit", "progression": {"asset": "Stats/Progression"}},
             {"type": "VantorGame.Attributes.Health"},
             {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]})";
}

std::string Wall(const std::string& name, float x, float z, float sx, float sz) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0.6, " +
           std::to_string(z) + "], \"scale\": [" + std::to_string(sx) + ", 1.2, " + std::to_string(sz) +
           R"(]}, "components": [{"type": "BoxCollider"}]})";
}

std::string Crate(const std::string& name, float x, float z) {
    return R"({"prefab": "prefabs/props/CoverCrate", "name": ")" + name + R"(", "transform": {"position": )" +
           Pos(x, z) + "}}";
}


struct SpyScene {
    engine::testing::GameWorld g;
    PlayerController* spy = nullptr;
    GameManager* flow = nullptr;

    explicit SpyScene(float dt = 0.02f) : g(VantorGame::RegisterAll, kAssets, dt) {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
    }

    // Loads the game flow, a floor, the spy on path "main" and `extra` objects, then runs
    // the first frame.
    void Load(const std::string& mainPath, const std::vector<std::string>& extra, const std::string& spyFields = "") {
        std::string objects = R"({"prefab": "prefabs/GameFlow"},
          {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.1, 0], "scale": [80, 0.2, 80]},
           "components": [{"type": "BoxCollider"}]},
          {"prefab": "prefabs/Player", "id": "player", "overrides": [{"type": "VantorGame.Control.PlayerController",
           "fields": {"path": {"ref": "main"})" +
                              (spyFields.empty() ? "" : ", " + spyFields) + "}}]}, " + mainPath;
        for (auto& e : extra) objects += ", " + e;
        auto* scenes = engine::SceneManager::Of(&g.engine());
        ASSERT_TRUE(scenes->LoadSceneFromString("{\"objects\": [" + objects + "]}", "scenes/Spy.json"))
            << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
        spy = g->FindObjectOfType<PlayerController>();
        flow = GameManager::Instance();
        ASSERT_NE(spy, nullptr);
        ASSERT_NE(flow, nullptr);
        g.Step();
    }
    std::string State() const { return spy->fsm->CurrentState(); }
    engine::Vector3 Position() const { return spy->transform()->position(); }
    Health* HealthOf(const std::string& name) { return g->Find(name)->GetComponent<Health>(); }
    engine::Animator* Animator() { return spy->gameObject()->GetComponentInChildren<engine::Animator>(); }
    void StartLevel() {
        flow->StartGame();
        g.Step();
    }
};

// The spy stands still at (0, 0) looking down an empty path far away.
const std::string kStandingPath = Path("main", {{0, 0}, {0, -30}});

TEST(PlayerControllerTargeting, ATargetBehindAWallIsDroppedAndTheFighterCancelled) {
    SpyScene s;
    // Out of the pistol's reach, so the target holds still and stays alive.
    s.Load(kStandingPath, {Barrel("Barrel A", 12, 0)});
    s.StartLevel();
    EXPECT_TRUE(s.g.log().Contains("发现目标！"));
    ASSERT_EQ(s.spy->target.Get(), s.HealthOf("Barrel A"));
    s.g.Step(15);  // past the re-aim time: the fighter has its order
    ASSERT_EQ(s.spy->fighter->target.Get(), s.HealthOf("Barrel A"));

    auto* wall = s.g.world().Create("Wall");
    wall->transform()->SetPosition({6, 0.6f, 0});
    wall->transform()->SetLocalScale({0.4f, 1.2f, 4});
    wall->AddComponent<engine::BoxCollider>();
    s.g.Step();
    EXPECT_TRUE(s.g.log().Contains("目标丢失！"));
    EXPECT_EQ(s.spy->target.Get(), nullptr);
    EXPECT_FALSE(s.spy->isAttacking);
    EXPECT_EQ(s.spy->fighter->target.Get(), nullptr) << "the fighter's attack is cancelled";
}

TEST(PlayerControllerTargeting, BarrelsComeFirstThenTheNearest) {
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        const char* expected;  // nullptr: nothing in sight
    };
    const std::vector<Case> cases = {
        {"a barrel far away beats a soldier close by", {Soldier("Soldier", 0, 3), Barrel("Barrel A", 15, 0)}, "Barrel A"},
        {"the nearer of two barrels", {Barrel("Far", -9, 0), Soldier("Soldier", 0, 2), Barrel("Near", 6, 0)}, "Near"},
        {"without barrels the nearest soldier", {Soldier("Far", -8, 0), Soldier("Near", 5, 0)}, "Near"},
        {"a barrel behind a wall does not count",
         {Soldier("Soldier", 0, 4), Barrel("Hidden", 10, 0), Wall("Wall", 5, 0, 0.4f, 4)},
         "Soldier"},
        {"out of sight radius", {Barrel("Barrel A", 25, 0)}, nullptr},
    };
    for (const Case& c : cases) {
        SpyScene s;
        s.Load(kStandingPath, c.objects);
        Health* found = s.spy->FindNewTargetInRange();
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            EXPECT_EQ(found, s.HealthOf(c.expected)) << c.name;
        }
    }
}

TEST(PlayerControllerTargeting, DeadTargetsAndTheSpyItselfAreNeverCandidates) {
    SpyScene s;
    s.Load(kStandingPath, {Barrel("Barrel A", 4, 0), Soldier("Soldier", -4, 0)});
    s.HealthOf("Barrel A")->TakeDamage(nullptr, 1000);
    auto all = s.spy->FindAllTargetsInRange();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], s.HealthOf("Soldier"));
}

TEST(PlayerControllerCover, CoversBesideACrateOnlyWhileNoTargetIsHeld) {
    for (bool withTarget : {false, true}) {
        SpyScene s;
        std::vector<std::string> objects = {Crate("Crate", -0.9f, 0)};
        if (withTarget) objects.push_back(Barrel("Barrel A", 14, 0));
        s.Load(kStandingPath, objects);
        s.StartLevel();
        s.g.Step(3);
        ASSERT_NE(s.Animator(), nullptr);
        EXPECT_EQ(s.spy->isAttacking, withTarget);
        EXPECT_EQ(s.spy->isCovering, !withTarget) << "target held: " << withTarget;
        EXPECT_EQ(s.Animator()->GetBool("Cover"), !withTarget);
        if (withTarget) EXPECT_EQ(s.Animator()->GetFloat("H"), 0);
        else EXPECT_NE(s.Animator()->GetFloat("H"), 0);
    }
}

TEST(PlayerControllerCover, ThePoseBlendFollowsTheSideOfTheWay) {
    // Beside a straight way the crate is always behind the probe ray; which way the
    // blend leans depends on the sign of eye x waypoint.
    struct Case {
        float x;
        float h;
        const char* side;
    };
    for (const Case& c : {Case{0, -0.5f, "在左方！！！"}, Case{2, 0.5f, "在右方！！！"}}) {
        SpyScene s;
        s.Load(Path("main", {{c.x, 0}, {c.x, -30}}), {Crate("Crate", c.x - 0.9f, 0)});
        s.StartLevel();
        s.g.Step();
        EXPECT_TRUE(s.g.log().Contains("在后方！！！")) << c.x;
        EXPECT_TRUE(s.g.log().Contains(c.side)) << c.x;
        EXPECT_FLOAT_EQ(s.Animator()->GetFloat("H"), c.h) << c.x;
        EXPECT_NEAR(s.spy->transform()->forward().x, 1, 1e-3) << "back to the crate";
    }
}

TEST(PlayerControllerWalking, StopsOnTheCrossPointUntilABranchIsChosen) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 2}, {0, 6}},
                R"("crossPoint": {"ref": "main_1"}, "branchPaths": [{"ref": "left"}, {"ref": "right"}])"),
           {Path("left", {{-5, 2}, {-5, 10}}), Path("right", {{5, 2}, {5, 10}})});
    s.spy->StartMove();
    s.g.Step(20);
    EXPECT_EQ(s.State(), "分支选择");
    EXPECT_EQ(s.spy->currentWaypointIndex, 1);
    EXPECT_TRUE(s.spy->branchMode);
    EXPECT_FALSE(s.spy->isMoving);
    EXPECT_NEAR(s.Position().z, 2, 1e-4);
    s.spy->StartMove();  // the pad is dead while the choice is open
    s.g.Step(5);
    EXPECT_EQ(s.State(), "分支选择");
    EXPECT_NEAR(s.Position().z, 2, 1e-4);

    s.g->Find("main")->GetComponent<LevelPath>()->BranchHandler(1);
    EXPECT_TRUE(s.g.log().Contains("选择分支：1"));
    EXPECT_EQ(s.State(), "分支确认");
    EXPECT_FALSE(s.spy->branchMode);
    EXPECT_EQ(s.spy->path.Get(), s.g->Find("right")->GetComponent<LevelPath>());
    EXPECT_NEAR(s.Position().x, 5, 1e-4);
    EXPECT_EQ(s.spy->currentWaypointIndex, 1);
    s.spy->StartMove();
    EXPECT_EQ(s.State(), "移动");
}

TEST(PlayerControllerWalking, TheEndOfAPathLeadsOnOrWins) {
    // nextPath pointing back at the same path must not loop for ever.
    {
        SpyScene s;
        s.Load(Path("main", {{0, 0}, {0, 3}}, R"("nextPath": {"ref": "main"})"), {});
        int completes = 0;
        s.spy->OnComplete.AddListener([&] { ++completes; });
        s.spy->StartMove();
        s.g.Step(30);
        EXPECT_TRUE(s.spy->isWin);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(s.spy->currentWaypointIndex, 1);
        EXPECT_NEAR(s.Position().z, 3, 1e-4);
        EXPECT_NEAR(s.spy->transform()->forward().z, -1, 1e-4);
        s.spy->StartMove();
        EXPECT_EQ(s.State(), "移动") << "the pad does nothing after the win";
        EXPECT_FALSE(s.spy->isMoving);
    }
    {
        SpyScene s;
        s.Load(Path("main", {{0, 0}, {0, 1}}, R"("nextPath": {"ref": "second"})"), {Path("second", {{4, 1}, {4, 9}})});
        s.spy->StartMove();
        s.g.Step(10);
        EXPECT_FALSE(s.spy->isWin);
        EXPECT_EQ(s.spy->path.Get(), s.g->Find("second")->GetComponent<LevelPath>());
        EXPECT_NEAR(s.Position().x, 4, 1e-4);
        EXPECT_GT(s.Position().z, 1);
    }
}

TEST(PlayerControllerWalking, AdvancesOneWaypointPerFrame) {
    SpyScene s;
    // Each step (10 units/s x 0.02 s) is longer than every segment.
    s.Load(Path("main", {{0, 0}, {0, 0.05f}, {0, 0.1f}, {0, 0.15f}, {0, 0.2f}, {0, 5}}), {});
    s.spy->StartMove();  // the game starts this frame; walking from the next
    std::vector<int> indices;
    for (int i = 0; i < 5; ++i) {
        s.g.Step();
        indices.push_back(s.spy->currentWaypointIndex);
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4, 5, 5}));
}

TEST(PlayerControllerWalking, StandsStillWhileTimeIsStopped) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 5}, {0, 10}}), {});
    s.spy->StartMove();
    s.g.Step(5);
    const engine::Vector3 before = s.Position();
    engine::Time::SetTimeScale(0);
    s.g.Step(5);
    EXPECT_EQ(s.spy->currentWaypointIndex, 1);
    EXPECT_EQ(s.Position(), before);
    engine::Time::SetTimeScale(1);
}

// The moments that take the pad away, each reached as in play: the pause by the game
// flow, the capture by a robot's call, death by a shot, the branch choice and the win by
// walking there. None of them lets the pad walk the spy again; capture, death (until the
// revival has given back hit points) and the branch choice also stop the walk where it was
// and the search for targets.
TEST(PlayerControllerPad, TheBlockingMomentsStopThePadTheWalkAndTheTargeting) {
    struct Case {
        const char* name;
        std::string path;
        void (*reach)(SpyScene&);
        const char* state;  // the state the moment leaves the spy in
        bool targets;       // whether the targeting step still runs there
    };
    const std::string straight = Path("main", {{0, 0}, {0, 8}});
    const std::string shortWay = Path("main", {{0, 0}, {0, 1}});
    const std::string fork = Path("main", {{0, 0}, {0, 2}, {0, 6}},
                                  R"("crossPoint": {"ref": "main_1"}, "branchPaths": [{"ref": "left"}])");
    const std::vector<Case> cases = {
        {"paused", straight, [](SpyScene& s) { s.flow->GamePause(); }, "移动", true},
        {"caught", straight, [](SpyScene& s) { s.spy->Catched(); }, "被抓", false},
        {"dead", straight, [](SpyScene& s) { s.spy->health->TakeDamage(nullptr, 1000); }, "死亡", false},
        // The first second of a revival from death: still without hit points.
        {"reviving from death", straight,
         [](SpyScene& s) {
             s.spy->health->TakeDamage(nullptr, 1000);
             s.g.Step();
             s.spy->Revive();
         },
         "复活", false},
        {"choosing a branch", fork, [](SpyScene& s) { s.g.Step(20); }, "分支选择", false},
        {"won", shortWay, [](SpyScene& s) { s.g.Step(20); }, "移动", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpyScene s;
        // The barrel waits out of sight until the moment has come.
        s.Load(c.path, {Path("left", {{-5, 2}, {-5, 10}}), Barrel("Barrel A", 40, 0)});
        s.spy->StartMove();
        s.g.Step(3);
        ASSERT_TRUE(s.spy->isMoving);
        c.reach(s);
        s.g.Step();
        EXPECT_EQ(s.State(), c.state);
        EXPECT_FALSE(s.spy->isMoving) << "the moment stops the walk";
        const engine::Vector3 stoodAt = s.Position();

        s.spy->StartMove();
        s.g.Step(5);
        s.spy->StopMove();
        s.spy->StartMove();
        s.g.Step(5);
        EXPECT_EQ(s.State(), c.state) << "the pad fires nothing";
        EXPECT_FALSE(s.spy->isMoving);
        if (!s.spy->isDeaded) {  // a dead body is the ragdoll's to move
            EXPECT_EQ(s.Position(), stoodAt) << "he stays where he was";
        }

        s.g->Find("Barrel A")->transform()->SetPosition({6, 0, s.Position().z});
        s.g.Step(2);
        EXPECT_EQ(s.spy->target.Get() != nullptr, c.targets) << "targeting in " << c.state;
    }
}

TEST(PlayerControllerTargeting, AttackOrdersWaitForTheReAimTime) {
    SpyScene s;
    s.Load(kStandingPath, {Barrel("Barrel A", 12, 0)});  // out of the pistol's reach: no shot ends it
    s.StartLevel();
    ASSERT_EQ(s.spy->target.Get(), s.HealthOf("Barrel A"));
    // timeSinceLastAttack falls back to 0 with each order: sample it to see the cadence.
    std::vector<int> orderFrames;
    float last = s.spy->timeSinceLastAttack;
    for (int frame = 1; frame <= 40; ++frame) {
        s.g.Step();
        if (s.spy->timeSinceLastAttack < last) orderFrames.push_back(frame);
        last = s.spy->timeSinceLastAttack;
        if (frame < 10) {
            EXPECT_EQ(s.spy->fighter->target.Get(), nullptr) << "no order before 0.2 s, frame " << frame;
        }
    }
    ASSERT_GE(orderFrames.size(), 3u);
    EXPECT_EQ(s.spy->fighter->target.Get(), s.HealthOf("Barrel A"));
    for (size_t i = 1; i < orderFrames.size(); ++i)
        EXPECT_EQ(orderFrames[i] - orderFrames[i - 1], 11) << "one order every 0.2 s (strictly more)";
}

TEST(PlayerControllerTargeting, AnAttackPutsTheAimMarkerOverTheTarget) {
    SpyScene s;
    s.Load(kStandingPath,
           {R"({"name": "UI", "components": [{"type": "VantorGame.Managers.UIManager",
                 "aimIconPrefab": {"prefab": "prefabs/ui/AimIcon"}}]})",
            Soldier("Soldier", 0, -6)});
    auto* ui = VantorGame::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    s.StartLevel();
    int attacks = 0;
    s.spy->fighter->OnTriggerAttack.AddListener([&] { ++attacks; });
    for (int i = 0; i < 120 && attacks == 0; ++i) s.g.Step();
    ASSERT_GT(attacks, 0) << "the fighter shot at the soldier";
    ASSERT_TRUE(ui->aimIconObj);
    auto* marker = ui->aimIconObj->GetComponent<VantorGame::UI::AimIcon>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->target.Get(), s.g->Find("Soldier")->transform());
}

TEST(PlayerControllerCover, TheBlendTableInEveryCell) {
    struct Case {
        float s;
        bool front;
        float c;
        float walking, standing;
    };
    const Case cases[] = {
        {1, true, 1, -1, -0.5f},   {1, true, -1, -1, -0.5f},   // right side, front: sign of c does not matter
        {1, false, 1, 1, 0.5f},    {1, false, -1, 1, 0.5f},    // right side, back
        {0, true, 1, -1, -0.5f},   {-1, true, -1, 1, 0.5f},    // left side, front: -sgn(c)
        {-1, true, 0, 1, 0.5f},                                // c = 0 counts as negative
        {0, false, 1, -1, -0.5f},  {-1, false, -1, -1, -0.5f}, // left side, back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "s " << c.s << (c.front ? " front" : " back") << " c " << c.c);
        EXPECT_EQ(PlayerController::CoverBlend(c.s, c.front, c.c, true), c.walking);
        EXPECT_EQ(PlayerController::CoverBlend(c.s, c.front, c.c, false), c.standing);
    }
}

TEST(PlayerControllerWalking, TurnsTowardsTheWayByBlendingNotAtOnce) {
    SpyScene s(0.01f);  // half of the way per frame at this frame time
    s.Load(Path("main", {{0, 0}, {10, 0}}), {});
    ASSERT_NEAR(s.spy->transform()->forward().z, -1, 1e-4) << "starts facing away from the camera";
    s.spy->StartMove();
    s.g.Step();
    const engine::Vector3 f = s.spy->transform()->forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(f.z, -std::sqrt(0.5f), 1e-3);
    s.g.Step(20);
    EXPECT_NEAR(s.spy->transform()->forward().x, 1, 1e-3);
}

// A death cinematic over the shipped timeline, with a live follow camera.
std::vector<std::string> CinematicObjects() {
    return {R"({"name": "UI", "components": [{"type": "VantorGame.Managers.UIManager"}]})",
            R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"},
                 {"type": "ImpulseListener"}]})",
            R"({"name": "Shake", "components": [{"type": "ImpulseSource", "amplitude": 1, "frequency": 10, "duration": 0.5}]})",
            R"({"id": "follow", "name": "Follow Camera", "components": [{"type": "VirtualCamera", "priority": 10}]})",
            R"({"id": "close", "name": "Close Camera", "components": [{"type": "VirtualCamera", "priority": 0}]})",
            R"({"id": "dir", "name": "Death Cinematic", "components": [{"type": "PlayableDirector",
                 "playableAsset": {"asset": "Timelines/PlayerDeath"}, "extrapolationMode": "Hold",
                 "references": [{"name": "deathCamera", "value": {"ref": "close"}}]}]})"};
}

TEST(PlayerControllerRevive, FromTheCageTheSpyCannotBeCaughtAgain) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 5}}), CinematicObjects(), R"("deadPDir": {"ref": "dir"})");
    s.StartLevel();
    int caught = 0, revived = 0;
    s.spy->OnCatched.AddListener([&] { ++caught; });
    s.spy->OnRevive.AddListener([&] { ++revived; });
    const float hp = s.spy->health->GetHealthPoints();

    s.spy->Catched();
    EXPECT_EQ(s.State(), "被抓");
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(s.spy->isCatched);
    EXPECT_FALSE(s.spy->isDeaded) << "a caught spy is not dead";
    EXPECT_EQ(s.spy->health->GetHealthPoints(), hp);
    ASSERT_NE(s.spy->cageObj.Get(), nullptr);
    engine::Transform* cage = s.spy->cageObj.Get();
    EXPECT_EQ(cage->position(), s.Position());
    auto* director = s.g->Find("Death Cinematic")->GetComponent<engine::PlayableDirector>();
    EXPECT_EQ(director->state(), engine::PlayState::Playing);
    EXPECT_EQ(director->GetReferenceValue("liveCamera"), s.g->Find("Follow Camera"));
    // The UI's sound wrapper hands the clip to the music manager, which loads it on first use.
    EXPECT_TRUE(Played("Audios/任务失败-被捕"));

    s.spy->Revive();
    EXPECT_EQ(s.State(), "复活");
    EXPECT_TRUE(Played("Audios/卡通治疗声音效"));
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(s.spy->isCatched);
    EXPECT_FALSE(s.spy->CanCatched());
    EXPECT_EQ(s.spy->cageObj.Get(), nullptr);
    s.g.Step(50);  // the cage rises 20 units in a second
    ASSERT_NE(s.g->Find("Cage(Clone)"), nullptr);
    EXPECT_NEAR(s.g->Find("Cage(Clone)")->transform()->position().y, 20, 1e-3);
    s.g.Step(55);
    EXPECT_EQ(s.g->Find("Cage(Clone)"), nullptr) << "gone two seconds after the revival";

    s.spy->Catched();
    EXPECT_EQ(s.State(), "复活");
    EXPECT_FALSE(s.spy->isCatched);
    EXPECT_EQ(caught, 1);
    s.spy->StartMove();
    EXPECT_EQ(s.State(), "移动") << "the pad works again";
}

// The cage's close shot looks down past the spy's head: his hearts, drawn over it, would
// fill the top of the screen. They hide while he is caught and come back when he is freed.
TEST(PlayerControllerRevive, TheHeartsOverTheSpyHideWhileHeSitsInTheCage) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 5}}), CinematicObjects(), R"("deadPDir": {"ref": "dir"})");
    s.StartLevel();
    auto* bar = s.spy->gameObject()->GetComponentInChildren<VantorGame::Attributes::HealthBar>(true);
    ASSERT_NE(bar, nullptr) << "the shipped spy carries his bar";
    auto shown = [&] {
        auto* canvas = bar->rootCanvas.Get();
        return bar->gameObject()->activeInHierarchy() && canvas && canvas->enabled();
    };
    s.g.Step(2);
    EXPECT_TRUE(shown()) << "over the spy in play";
    s.spy->Catched();
    s.g.Step(5);
    EXPECT_FALSE(shown()) << "hidden in the cage";
    s.spy->Revive();
    s.g.Step(2);
    EXPECT_TRUE(shown()) << "back once he is freed";
}

TEST(PlayerControllerRevive, FromDeathWithThreePointsWhileTheCinematicRunsBack) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 5}}), CinematicObjects(), R"("deadPDir": {"ref": "dir"})");
    s.StartLevel();
    int died = 0, revived = 0;
    s.spy->OnDie.AddListener([&] { ++died; });
    s.spy->OnRevive.AddListener([&] { ++revived; });
    s.g.Step(2);
    engine::Transform* camera = s.g->Find("Main Camera")->transform();
    const engine::Vector3 rest = camera->position();
    // A hit shakes the screen along the spy's facing (its x and y).
    s.spy->transform()->SetRotation(engine::math::LookRotation({1, 0, 0}));
    s.spy->health->TakeDamage(nullptr, 1);
    s.g.Step(2);
    EXPECT_GT(std::abs(camera->position().x - rest.x), 0.01f);
    s.spy->health->TakeDamage(nullptr, 1000);
    EXPECT_EQ(s.State(), "死亡");
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(s.spy->isDeaded);
    EXPECT_TRUE(Played("Audios/任务失败-死亡"));
    s.spy->health->TakeDamage(nullptr, 5);  // further hits on the body do not die again
    EXPECT_EQ(died, 1);
    auto* ragdoll = s.spy->GetComponent<VantorGame::Core::RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_FALSE(ragdoll->ragdollRigidbodys.empty());
    for (auto& bone : ragdoll->ragdollRigidbodys) EXPECT_FALSE(bone->isKinematic()) << "the body goes limp";
    auto* director = s.g->Find("Death Cinematic")->GetComponent<engine::PlayableDirector>();
    EXPECT_EQ(director->GetReferenceValue("liveCamera"), s.g->Find("Follow Camera"));
    s.g.Step(50);
    const double played = director->time();
    EXPECT_NEAR(played, 1.0, 0.05);

    // Caught while dead: nothing happens, and nothing is left to block the revival.
    s.spy->Catched();
    EXPECT_EQ(s.State(), "死亡");
    EXPECT_FALSE(s.spy->isCatched);

    engine::Time::SetTimeScale(0.2f);  // as a slowed shot leaves it
    s.spy->Revive();
    EXPECT_EQ(s.State(), "复活");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a revival runs at normal speed";
    EXPECT_EQ(director->state(), engine::PlayState::Paused);
    s.spy->health->TakeDamage(nullptr, 5);  // still at zero while the revival runs
    EXPECT_EQ(s.State(), "复活");
    EXPECT_EQ(died, 1);
    s.g.Step(5);
    EXPECT_NEAR(director->time(), played - 5 * 5 * 0.02, 0.02) << "five times speed backwards";
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(s.spy->isDeaded);
    s.g.Step(50);
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(s.spy->isDeaded);
    EXPECT_EQ(s.spy->health->GetHealthPoints(), 3);
    EXPECT_EQ(director->time(), 0);
    s.spy->StartMove();
    EXPECT_EQ(s.State(), "移动");
}

// Whichever of capture and death comes first decides: shots that reach a spy in the cage
// neither kill him nor leave him unable to walk once he is freed.
TEST(PlayerControllerRevive, ACaughtSpyShotToZeroStaysCaughtAndIsFreedWithHisHitPoints) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 5}}), CinematicObjects(), R"("deadPDir": {"ref": "dir"})");
    s.StartLevel();
    int died = 0;
    s.spy->OnDie.AddListener([&] { ++died; });
    s.spy->health->TakeDamage(nullptr, 5);
    const float hp = s.spy->health->GetHealthPoints();
    s.spy->Catched();
    ASSERT_EQ(s.State(), "被抓");
    s.spy->health->TakeDamage(nullptr, 1000);
    s.g.Step();
    EXPECT_EQ(s.State(), "被抓");
    EXPECT_EQ(died, 0);
    EXPECT_FALSE(s.spy->isDeaded);

    s.spy->Revive();
    s.g.Step();
    EXPECT_EQ(s.State(), "复活");
    EXPECT_EQ(s.spy->health->GetHealthPoints(), hp);
    s.spy->StartMove();
    s.g.Step(10);
    EXPECT_EQ(s.State(), "移动");
    EXPECT_GT(s.Position().z, 0.5f) << "he walks again";
}

TEST(PlayerControllerRevive, ASpyKilledWhileChoosingABranchWalksAgainAfterHisRevival) {
    SpyScene s;
    s.Load(Path("main", {{0, 0}, {0, 2}, {0, 6}},
                R"("crossPoint": {"ref": "main_1"}, "branchPaths": [{"ref": "left"}, {"ref": "right"}])"),
           {Path("left", {{-5, 2}, {-5, 10}}), Path("right", {{5, 2}, {5, 10}})});
    s.spy->StartMove();
    s.g.Step(20);
    ASSERT_EQ(s.State(), "分支选择");
    s.spy->health->TakeDamage(nullptr, 1000);
    EXPECT_EQ(s.State(), "死亡");
    EXPECT_FALSE(s.spy->branchMode) << "death closes the choice";
    s.spy->Revive();
    s.g.Step(60);
    ASSERT_FALSE(s.spy->isDeaded);
    EXPECT_TRUE(s.spy->CanMove());
    s.spy->StartMove();
    s.g.Step(2);
    EXPECT_EQ(s.State(), "分支选择") << "back on the cross point, the choice is offered again";
    EXPECT_TRUE(s.spy->branchMode);
    s.g->Find("main")->GetComponent<LevelPath>()->BranchHandler(0);
    s.spy->StartMove();
    s.g.Step(10);
    EXPECT_EQ(s.State(), "移动");
    EXPECT_LT(s.Position().x, -4.9f);
}

}  // namespace
