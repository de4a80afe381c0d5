#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "GameWorld.h"
#include "game/Traps/ExplosiveBarrel.h"
#include "game/VantorGame.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using VantorGame::Attributes::Health;
using VantorGame::Traps::ExplosiveBarrel;

namespace {

constexpr int kEnemy = 9;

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

}  // namespace
