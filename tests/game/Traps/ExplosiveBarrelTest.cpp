#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "GameWorld.h"
#include "game/Traps/ExplosiveBarrel.h"
#include "game/VantorGame.h"
#include "game/Control/PlayerController.h"
#include "game/Core/Const.h"
#include "game/Utils/GameUtils.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using VantorGame::Attributes::Health;
using VantorGame::Traps::ExplosiveBarrel;

namespace {

constexpr int kEnemy = 9;
const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

struct Blast {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    ExplosiveBarrel* barrel = nullptr;
    Health* barrelHealth = nullptr;

    Blast() {
        auto* go = g->CreateGameObject("Barrel");
        go->AddComponent<engine::BoxCollider>();
        go->SetLayer(kEnemy);  // on a blast layer itself: it must still skip itself
        barrelHealth = go->AddComponent<Health>();
        barrel = go->AddComponent<ExplosiveBarrel>();
        barrel->explosionRadius = 6;
        barrel->damage = 50;
        barrel->effectLayer = engine::LayerMask(1 << kEnemy);
        barrelHealth->onDie.AddListener(barrel, &ExplosiveBarrel::Explode);
    }
    Health* Soldier(const std::string& name, engine::Vector3 at, bool dynamic = false) {
        auto* go = g->CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->SetLayer(kEnemy);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 2.5f, 0.8f});
        if (dynamic) go->AddComponent<engine::Rigidbody>();
        return go->AddComponent<Health>();
    }
    void Wall(engine::Vector3 at) {
        auto* go = g->CreateGameObject("Wall");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    }
};

TEST(ExplosiveBarrel, HurtsWhatItSeesInReachOnceAndRemovesItself) {
    Blast b;
    std::vector<float> hits;
    auto* open = b.Soldier("open", {3, 0, 0});
    open->takeDamage.AddListener([&](float d) { hits.push_back(d); });
    auto* shielded = b.Soldier("shielded", {0, 0, 4});
    b.Wall({0, 1, 2});
    auto* far = b.Soldier("far", {9, 0, 0});
    auto* dead = b.Soldier("dead", {-3, 0, 0});
    dead->TakeDamage(nullptr, 5);
    b.g.Step();
    engine::Ref<engine::GameObject> barrelObject(b.barrel->gameObject());

    b.barrelHealth->TakeDamage(nullptr, 5);
    b.barrelHealth->TakeDamage(nullptr, 5);  // a second onDie in the same frame: one blast
    EXPECT_TRUE(open->IsDead()) << "50 damage on one point";
    EXPECT_EQ(hits.size(), 0u) << "a killing hit raises onDie, not takeDamage";
    EXPECT_FALSE(shielded->IsDead()) << "cover between the barrel and it shields it";
    EXPECT_FALSE(far->IsDead()) << "out of reach";
    b.g.Step();
    EXPECT_FALSE(barrelObject);
}

TEST(ExplosiveBarrel, TheNavmeshTilesItsBlastOpensAreBuiltAhead) {
    Blast b;
    auto* floor = b.g->CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.1f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 0.2f, 20});
    auto* nav = b.g->GetSubsystem<engine::NavigationSystem>();
    ASSERT_NE(nav, nullptr);
    nav->Rebuild();
    b.g.Step(40);
    EXPECT_GT(nav->PreparedTiles(), 0) << "built in the quiet frames before the blast";

    b.barrelHealth->TakeDamage(nullptr, 100);
    b.g.Step();
    nav->EnsureBuilt();
    const int queued = nav->PendingTiles();
    ASSERT_GT(queued, 0) << "the blast opens the barrel's place";
    b.g.Step(queued);
    EXPECT_EQ(nav->PreparedTilesUsed(), queued) << "each tile placed as prepared";
}

TEST(ExplosiveBarrel, PushesTheBodiesOfWhatItDamaged) {
    Blast b;
    b.Soldier("pushed", {2, 0, 0}, true)->gameObject();
    b.g.Step();
    auto* pushed = b.g->Find("pushed");
    float before = pushed->transform()->position().x;
    b.barrelHealth->TakeDamage(nullptr, 1);
    b.g.Step(10);
    EXPECT_GT(pushed->transform()->position().x, before + 0.05f) << "thrown away from the barrel";
}

// The shipped barrel in a level's camera set-up: a camera that feels impulses and the rig's
// own source, named as the levels name it. `decoyFirst` puts another impulse source (a
// blast placed in the scene) ahead of the rig in the scene's order.
struct ShakeScene {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    engine::ImpulseListener* camera = nullptr;
    engine::ImpulseSource* rig = nullptr;
    Health* barrel = nullptr;

    explicit ShakeScene(bool decoyFirst, engine::Vector3 barrelAt = {0, 0, 5}) {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
        if (decoyFirst) {
            auto* decoy = g->CreateGameObject("Placed Blast")->AddComponent<engine::ImpulseSource>();
            decoy->amplitude = 3;
            decoy->duration = 2;
        }
        camera = g->CreateGameObject("Main Camera")->AddComponent<engine::ImpulseListener>();
        rig = g->CreateGameObject(VantorGame::Core::Const::CameraShakeObject)->AddComponent<engine::ImpulseSource>();
        rig->amplitude = 0.3f;
        rig->frequency = 12;
        rig->duration = 0.3f;
        auto prefab = g.assets().LoadPrefab("prefabs/props/Barrel");
        EXPECT_TRUE(prefab);
        auto* go = prefab ? prefab->Instantiate(g.engine(), barrelAt, engine::Quaternion(1, 0, 0, 0)) : nullptr;
        barrel = go ? go->GetComponent<Health>() : nullptr;
        g.Step();
        EXPECT_TRUE(barrel && !barrel->IsDead()) << (g.log().Texts().empty() ? "" : g.log().Texts().back());
    }
    /// The largest camera offset per axis over `frames` frames.
    engine::Vector3 Peak(int frames) {
        engine::Vector3 peak(0);
        for (int i = 0; i < frames; ++i) {
            g.Step();
            peak = glm::max(peak, glm::abs(camera->Offset()));
        }
        return peak;
    }
};

TEST(ExplosiveBarrel, ItsBlastJoltsTheCameraThroughItsOwnSource) {
    ShakeScene s(false);
    ASSERT_NE(s.barrel, nullptr);
    EXPECT_EQ(s.Peak(30), engine::Vector3(0)) << "nothing shakes before the blast";

    s.barrel->TakeDamage(nullptr, 1000);
    // The shipped blast: a short vertical jolt, clearly felt yet smaller than a metre.
    const engine::Vector3 peak = s.Peak(20);
    EXPECT_GT(peak.y, 0.15f);
    EXPECT_LT(peak.y, 0.6f);
    EXPECT_EQ(peak.x, 0);
    EXPECT_EQ(peak.z, 0);
    s.Peak(10);
    EXPECT_EQ(s.Peak(20), engine::Vector3(0)) << "over within a second";
}

// The camera follows 17 m off the spy, and he shoots at most 12 m: every barrel he can hit
// from where he stands jolts the camera in full. One blown up far off (by another blast) is
// felt less, and one beyond the blast's range not at all.
TEST(ExplosiveBarrel, ItsBlastShakesTheCameraLessTheFartherItIs) {
    auto peakAt = [](engine::Vector3 at) {
        ShakeScene s(false, at);
        if (!s.barrel) return -1.0f;
        s.barrel->TakeDamage(nullptr, 1000);
        return s.Peak(40).y;
    };
    const float near = peakAt({0, 0, 5});
    const float farthestShot = peakAt({0, -14, 22});  // 12 m ahead of a spy the camera follows
    const float off = peakAt({0, 0, 36});
    const float beyond = peakAt({0, 0, 46});
    EXPECT_GT(near, 0.15f);
    EXPECT_FLOAT_EQ(farthestShot, near) << "a blast the spy shot shakes in full";
    EXPECT_GT(off, 0.02f);
    EXPECT_LT(off, near * 0.8f);
    EXPECT_EQ(beyond, 0);
}

TEST(ExplosiveBarrel, NeitherItsBlastNorAnyOtherSourceTakesTheSpysShakes) {
    // The spy's hurt shake must have the rig's shape (0.3 s at 12 Hz along his forward's x),
    // whatever other impulse sources the scene holds: one ahead of the rig, and the blast's
    // while it is still in the scene.
    for (bool blastFirst : {false, true}) {
        SCOPED_TRACE(blastFirst ? "after a blast" : "plain");
        ShakeScene s(true);
        if (blastFirst) {
            s.barrel->TakeDamage(nullptr, 1000);
            s.Peak(40);  // the blast's jolt is over; its effect is still in the scene
            ASSERT_NE(s.g->Find("Explosion(Clone)"), nullptr);
        }
        VantorGame::Utils::GameUtils::ShakeScreen({1, 0, 0}, 1.5f);
        const double start = s.g->time.time;
        for (int i = 0; i < 20; ++i) {
            s.g.Step();
            const float t = float(s.g->time.time - start);
            const engine::Vector3 want = engine::ImpulseSignal({1.5f, 0, 0}, 0.3f, 12, 0.3f, t);
            ASSERT_NEAR(s.camera->Offset().x, want.x, 1e-4f) << "frame " << i;
            ASSERT_EQ(s.camera->Offset().y, 0) << "frame " << i;
        }
    }
}

}  // namespace
