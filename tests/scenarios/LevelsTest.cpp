// The first levels played headless with the shipped data: a careful player (the
// autopilot) wins each of them unhurt, and on the level with the patrolling soldier a
// player who never lets go of the pad walks into his sight and is shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Attributes/HealthBar.h"
#include "game/Control/Autopilot.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "GameWorld.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/UIManager.h"
#include "game/VantorGame.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/data/DataFiles.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/SceneManager.h"

namespace {

using VantorGame::Attributes::Health;
using VantorGame::Control::Autopilot;
using VantorGame::Control::EnemyController;
using VantorGame::Control::PlayerController;

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";
// 60 s of play at the test world's 0.02 s frames: every level is a short walk.
constexpr int kFrameBudget = 3000;

struct Level {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    PlayerController* spy = nullptr;
    VantorGame::Managers::GameManager* flow = nullptr;

    explicit Level(int n) {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), n));
        for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
        EXPECT_EQ(engine::SceneManager::Of(&g.engine())->GetActiveScene().name,
                  "Vantor-Game-Level " + std::to_string(n));
        spy = g->FindObjectOfType<PlayerController>();
        flow = VantorGame::Managers::GameManager::Instance();
        barrelsAtStart = AliveNamed("Barrel");
    }
    bool Over() const { return flow->IsGameOver() != 0 || spy->health->IsDead(); }
    int Soldiers() { return int(g->FindObjectsOfType<EnemyController>().size()); }
    int AliveNamed(const std::string& prefix) {
        int n = 0;
        for (auto* h : g->FindObjectsOfType<Health>())
            if (h->gameObject()->name.rfind(prefix, 0) == 0 && !h->IsDead()) ++n;
        return n;
    }
    /// Barrels shot down: a barrel that dies blows up and is gone.
    int BarrelsDown() { return barrelsAtStart - AliveNamed("Barrel"); }
    int SoldiersDown() {
        int n = 0;
        for (auto* s : g->FindObjectsOfType<EnemyController>())
            if (auto* h = s->GetComponent<Health>(); h && h->IsDead()) ++n;
        return n;
    }
    int barrelsAtStart = 0;
};

struct Shipped {
    int level;
    int soldiers;
    int barrelsShot;   // at least this many barrels go down on the way
    int soldiersDown;  // soldiers the level's barrels are placed to take out
};

void PrintTo(const Shipped& s, std::ostream* os) { *os << "level " << s.level; }

class AutopilotLevel : public ::testing::TestWithParam<Shipped> {};

TEST_P(AutopilotLevel, WinsWithinTheFrameBudget) {
    const Shipped want = GetParam();
    Level l(want.level);
    ASSERT_NE(l.spy, nullptr);
    ASSERT_NE(l.flow, nullptr);
    EXPECT_EQ(l.Soldiers(), want.soldiers);
    auto* pilot = l.spy->gameObject()->AddComponent<Autopilot>();
    // The level starts from the main page, as a player starts it.
    auto* ui = VantorGame::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
    int frames = 0;
    for (; frames < kFrameBudget && pilot->result() == Autopilot::Result::None; ++frames) l.g.Step();
    EXPECT_EQ(pilot->result(), Autopilot::Result::Won)
        << Autopilot::ResultName(pilot->result()) << " after " << frames << " frames at z "
        << l.spy->transform()->position().z;
    EXPECT_EQ(l.flow->fsm->CurrentState(), "游戏胜利");
    EXPECT_EQ(l.spy->health->GetHealthPoints(), l.spy->health->GetMaxHealthPoints()) << "never seen, never hit";
    if (want.soldiers > 0) {
        EXPECT_GT(pilot->waits(), 0) << "a soldier's cone has to be waited out";
    }
    EXPECT_GE(l.BarrelsDown(), want.barrelsShot) << "the spy shoots the barrels it passes";
    EXPECT_GE(l.SoldiersDown(), want.soldiersDown) << "a barrel's blast takes a soldier out";
    EXPECT_TRUE(l.g.log().Errors().empty()) << l.g.log().Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel,
                         ::testing::Values(Shipped{1, 0, 1, 0}, Shipped{2, 1, 1, 0}, Shipped{3, 2, 1, 1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelTwo, AWalkerThatNeverStopsIsShot) {
    Level l(2);
    ASSERT_NE(l.spy, nullptr);
    ASSERT_NE(l.flow, nullptr);
    const float full = l.spy->health->GetMaxHealthPoints();
    bool hit = false;
    int frames = 0;
    for (; frames < kFrameBudget && !l.Over() && !hit; ++frames) {
        l.spy->StartMove();  // the pad is held
        l.g.Step();
        hit = l.spy->health->GetHealthPoints() < full;
    }
    EXPECT_TRUE(hit) << "walked " << frames << " frames to z " << l.spy->transform()->position().z
                     << "; game over " << l.flow->IsGameOver();
    EXPECT_TRUE(l.g.log().Contains("Soldier进入状态：攻击")) << "the soldier saw him";
}

// What the player sees of a level on a 540×960 phone screen.
struct Framing {
    Level& l;
    explicit Framing(Level& level) : l(level) { engine::Screen::SetSize(540, 960); }
    engine::Vector3 OnScreen(const engine::Vector3& world) const {
        return engine::Camera::main()->WorldToScreenPoint(world);
    }
    /// The lowest pixel row of the HUD's top band (the level strip, the balance and the keys),
    /// shown or not yet.
    float HudBottom() const {
        float bottom = float(engine::Screen::height());
        int found = 0;
        for (auto* rt : l.g->FindObjectsOfType<engine::RectTransform>(true)) {
            const std::string& name = rt->gameObject()->name;
            if (name != "LevelStrip" && name != "Balance" && name != "Keys") continue;
            ++found;
            for (auto& corner : rt->GetWorldCorners()) bottom = std::min(bottom, corner.y);
        }
        EXPECT_EQ(found, 3) << "the level strip, the balance and the keys";
        return bottom;
    }
    /// Whether a point stands in the open part of the view: on screen and below the HUD band.
    bool InTheClear(const engine::Vector3& world, std::string* where) const {
        engine::Vector3 p = OnScreen(world);
        *where = "at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ") px, HUD from " +
                 std::to_string(int(HudBottom()));
        return p.z > 0 && p.x >= 0 && p.x <= float(engine::Screen::width()) && p.y >= 0 && p.y < HudBottom();
    }
};

// From start to finish the spy stands in the lower part of the screen, so the way ahead of
// him (the soldiers and barrels he walks towards) lies in the open part of the view, below
// the HUD.
TEST_P(AutopilotLevel, FramesTheWayAheadClearOfTheHud) {
    const Shipped want = GetParam();
    Level l(want.level);
    ASSERT_NE(l.spy, nullptr);
    auto* pilot = l.spy->gameObject()->AddComponent<Autopilot>();
    ASSERT_NE(VantorGame::Managers::UIManager::Instance(), nullptr);
    VantorGame::Managers::UIManager::Instance()->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
    Framing f(l);
    int looks = 0, seenAhead = 0;
    for (int frames = 0; frames < kFrameBudget && pilot->result() == Autopilot::Result::None; ++frames) {
        l.g.Step();
        if (frames % 25 != 0) continue;
        ++looks;
        engine::Vector3 spy = l.spy->transform()->position();
        float spyRow = f.OnScreen(spy).y / float(engine::Screen::height());
        EXPECT_GT(spyRow, 0.2f) << "frame " << frames << ": clear of the pad";
        EXPECT_LT(spyRow, 0.4f) << "frame " << frames << ": in the lower part of the screen";
        for (auto* h : l.g->FindObjectsOfType<Health>()) {
            engine::Vector3 at = h->transform()->position();
            if (h == l.spy->health.Get() || h->IsDead() || at.z <= spy.z || at.z > spy.z + 18) continue;
            ++seenAhead;
            std::string where;
            EXPECT_TRUE(f.InTheClear(at + engine::Vector3(0, 1, 0), &where))
                << "frame " << frames << ": " << h->gameObject()->name << " " << where;
        }
    }
    EXPECT_GE(looks, 5) << "the level was looked at along the way";
    EXPECT_GT(seenAhead, 0) << "something stood on the way; looked " << looks << " times, the spy ended at z "
                            << l.spy->transform()->position().z;
}

// Walking by a wall with a soldier or a barrel across the room, the level's centre line and
// the threat both pull the view away from the spy: his side of the view keeps a margin, so
// the hearts over his head stay whole on screen.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, KeepsTheSpysHealthBarWholeOnScreen) {
    Level l(GetParam());
    ASSERT_NE(l.spy, nullptr);
    auto* pilot = l.spy->gameObject()->AddComponent<Autopilot>();
    VantorGame::Managers::UIManager::Instance()->gameObject()->AddComponent<VantorGame::Managers::PageAutopilot>();
    Framing f(l);
    auto* bar = l.spy->GetComponentInChildren<VantorGame::Attributes::HealthBar>();
    ASSERT_NE(bar, nullptr);
    auto* box = bar->GetComponent<engine::RectTransform>();
    auto* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    int looks = 0;
    float nearestEdge = float(engine::Screen::width());
    for (int frames = 0; frames < kFrameBudget && pilot->result() == Autopilot::Result::None; ++frames) {
        l.g.Step();
        // Only the follow camera's own framing: a cut to another camera, and the blend there
        // and back, frame something else.
        const engine::VirtualCamera* live = brain->ActiveVirtualCamera();
        if (brain->IsBlending() || !live || live->gameObject()->name != "Follow Camera") continue;
        ++looks;
        float left = 1e9f, right = -1e9f;
        for (const auto& corner : box->GetWorldCorners()) {
            const float x = f.OnScreen(corner).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        nearestEdge = std::min({nearestEdge, left, float(engine::Screen::width()) - right});
        ASSERT_TRUE(left >= 0 && right <= float(engine::Screen::width()))
            << "frame " << frames << ": the bar spans " << left << " to " << right << " px; spy at x "
            << l.spy->transform()->position().x << " z " << l.spy->transform()->position().z;
    }
    EXPECT_GT(looks, 100);
    RecordProperty("nearestEdgePx", std::to_string(nearestEdge));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 16),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// When a soldier shoots at the spy, the camera keeps him in view: no swing leaves the
// threat off screen.
TEST(LevelTwo, TheSoldierShootingAtTheSpyStaysInView) {
    Level l(2);
    ASSERT_NE(l.spy, nullptr);
    Framing f(l);
    auto* soldier = l.g->FindObjectOfType<EnemyController>();
    ASSERT_NE(soldier, nullptr);
    const float full = l.spy->health->GetMaxHealthPoints();
    int aggravatedFrames = 0;
    for (int frames = 0; frames < kFrameBudget && !l.Over() && l.spy->health->GetHealthPoints() == full; ++frames) {
        l.spy->StartMove();
        l.g.Step();
        if (!soldier->IsAggrevated()) continue;
        ++aggravatedFrames;
        std::string where;
        ASSERT_TRUE(f.InTheClear(soldier->transform()->position() + engine::Vector3(0, 1.8f, 0), &where))
            << "frame " << frames << " " << where << " soldier x " << soldier->transform()->position().x << " z "
            << soldier->transform()->position().z << ", spy x " << l.spy->transform()->position().x << " z "
            << l.spy->transform()->position().z << ", camera x " << engine::Camera::main()->transform()->position().x;
    }
    EXPECT_GT(aggravatedFrames, 0);
}

// A spy killed on level 2 falls as one body: every bone stays on its joint and within the
// joint's limits from the pose he died in.
TEST(LevelTwo, ADeadSpyFallsWholeWithEveryBoneWithinItsJoint) {
    Level l(2);
    ASSERT_NE(l.spy, nullptr);
    for (int i = 0; i < 60; ++i) {
        l.spy->StartMove();
        l.g.Step();
    }
    l.spy->health->TakeDamage(nullptr, 1000);
    auto joints = l.spy->gameObject()->GetComponentsInChildren<engine::Joint>();
    ASSERT_EQ(joints.size(), 10u) << "waist, neck, shoulders, elbows, hips and knees";
    float fell = 0;
    const float hipsAtDeath = joints.front()->ConnectedBody()->position().y;
    // Where each bone's joint sits on its parent bone, in the parent's frame, as it went limp.
    std::vector<engine::Vector3> onParent;
    l.g.Step();
    for (engine::Joint* j : joints)
        onParent.push_back(j->ConnectedBody()->transform()->InverseTransformPoint(j->transform()->position()));
    // The solver lets a limit give a few degrees on the frame a limb hits the floor.
    const float give = 12;
    for (int frame = 0; frame < 150; ++frame) {
        l.g.Step();
        size_t index = 0;
        for (engine::Joint* j : joints) {
            ASSERT_TRUE(j->IsBuilt()) << j->gameObject()->name;
            engine::Vector2 d = j->DeviationFromRest();
            const std::string& bone = j->gameObject()->name;
            if (j->kind == engine::JointKind::Hinge) {
                EXPECT_LT(d.x, 15.0f) << bone << " frame " << frame << ": a hinge bends about its axis only";
                EXPECT_LT(d.y, std::max(-j->lowLimit, j->highLimit) + give) << bone << " frame " << frame;
            } else {
                EXPECT_LT(d.x, j->swingLimit + give) << bone << " frame " << frame;
                EXPECT_LT(d.y, j->twistLimit + give) << bone << " frame " << frame;
            }
            // The bone's origin is its joint: it stays where the parent bone holds it.
            engine::Vector3 held = j->ConnectedBody()->transform()->TransformPoint(onParent[index++]);
            EXPECT_LT(glm::length(held - j->transform()->position()), 0.1f) << bone << " frame " << frame;
        }
        fell = std::max(fell, hipsAtDeath - joints.front()->ConnectedBody()->position().y);
    }
    EXPECT_GT(fell, 0.3f) << "the body went down";
}

}  // namespace
