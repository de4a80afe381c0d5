/*
 * Flies projectiles at targets, bystanders and walls and checks what they strike and what they
 * leave behind. The fixture writes the prefabs, Launch makes a shot facing +z, and SetTarget then
 * gives it either a target or a bare aim point along with its shooter and damage. Nothing moves
 * until the world is stepped, which StepUntil does until the impact or a frame limit. Objects that
 * are expected to vanish are held through Ref, which can still be asked after they are gone.
 */
#include <gtest/gtest.h>

#include "CombatKit.h"
#include "game/Combat/Projectile.h"
#include "GameWorld.h"
#include "game/VantorGame.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace VantorGame;
using combattest::Target;
using engine::Vector3;

namespace {

// Shots fly along +z from (0, 1, 0) at 10 units a second; a trail child goes on impact
// and a spark marks the aim point.
class ProjectileTest : public ::testing::Test {
protected:
    engine::testing::GameWorld g{RegisterAll};
    engine::GameObject* shooter = nullptr;

    void SetUp() override {
        g.WriteAsset("prefabs/Spark.json", R"({"type": "Prefab", "root": {"name": "Spark"}})");
        g.WriteAsset("prefabs/Hole.json", R"({"type": "Prefab", "root": {"name": "Hole"}})");
        // The hole layer mask 512 is 1 << 9, so a hole can be placed on layer 9, the one given to
        // the wall further down. The lifetimes of 0.5 s and 3 s are the ones the timed steps below
        // work around.
        g.WriteAsset("prefabs/Shot.json", R"({"type": "Prefab", "root": {"name": "Shot",
            "components": [{"type": "VantorGame.Combat.Projectile", "speed": 10, "lifeAfterImpact": 0.5,
                            "maxLifeTime": 3, "hitEffect": {"prefab": "prefabs/Spark"},
                            "holePrefab": {"prefab": "prefabs/Hole"}, "holeLayer": 512,
                            "destroyOnHit": [{"ref": "trail"}]}],
            "children": [{"id": "trail", "name": "Trail"}]}})");
        shooter = g->CreateGameObject("Shooter");
        shooter->transform()->SetPosition({0, 0, -1});
    }
    // Returns null when the prefab cannot be made. The rotation is the identity, and the shot has
    // no target or damage until the caller uses SetTarget.
    Combat::Projectile* Launch(const Vector3& from = {0, 1, 0}) {
        auto prefab = g.assets().LoadPrefab("prefabs/Shot");
        engine::GameObject* go = engine::Instantiate(prefab, from, engine::Quaternion(1, 0, 0, 0));
        return go ? go->GetComponent<Combat::Projectile>() : nullptr;
    }
    // Steps until `done` holds or `frames` have run; true when it held.
    template <class F>
    bool StepUntil(F done, int frames = 150) {
        // The condition is tested before each step and once more after the loop, so an impact in
        // the very last frame still counts.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            g.Step();
        }
        return done();
    }
    engine::GameObject* Named(const std::string& name) { return g->Find(name); }
};

TEST_F(ProjectileTest, AnImpactDamagesOnceStopsAndMarksTheAimPoint) {
    struct Case {
        bool capsule;
        Vector3 aim;
    };
    // With a capsule the shot aims at its centre, 1 above the feet; without one it aims at the
    // target's origin.
    for (Case c : {Case{true, {0, 1, 5}}, Case{false, {0, 0, 5}}}) {
        auto* target = Target(g.engine(), {0, 0, 5}, "Target", c.capsule);
        // The box spans y from -1.5 to 1.5, so the shot that sinks from height 1 towards 0 meets
        // it on the way.
        if (!c.capsule) target->gameObject()->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
        Combat::Projectile* shot = Launch();
        ASSERT_NE(shot, nullptr);
        int hits = 0;
        shot->onHit.AddListener([&] { ++hits; });
        shot->SetTarget(target, shooter, 0.25f);
        // Taken before the impact, since raw pointers could not be used once the objects are
        // destroyed.
        engine::Ref<engine::GameObject> trail(shot->transform()->Find("Trail")->gameObject());
        engine::Ref<engine::GameObject> self(shot->gameObject());

        ASSERT_TRUE(StepUntil([&] { return hits > 0; })) << c.capsule;
        EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.75f);
        EXPECT_TRUE(shot->HasImpacted());
        EXPECT_EQ(shot->speed, 0);
        engine::GameObject* spark = Named("Spark(Clone)");
        ASSERT_NE(spark, nullptr);
        EXPECT_LT(engine::math::Distance(spark->transform()->position(), c.aim), 1e-4f) << c.capsule;
        EXPECT_EQ(spark->transform()->rotation(), shot->transform()->rotation());
        engine::Ref<engine::GameObject> sparkRef(spark);
        EXPECT_TRUE(trail.IsGone()) << "removed at the end of the impact frame";

        // 0.4 s is within the 0.5 s after the impact, and the next 0.2 s pass it. The last 0.5 s
        // bring the total to 1.1 s, beyond the effect's one second.
        g.world().StepSeconds(0.4f);
        EXPECT_FALSE(self.IsGone());
        EXPECT_EQ(hits, 1);
        EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.75f) << "a stopped shot strikes no more";
        g.world().StepSeconds(0.2f);
        EXPECT_TRUE(self.IsGone()) << "lifeAfterImpact";
        g.world().StepSeconds(0.5f);
        EXPECT_TRUE(sparkRef.IsGone()) << "the effect lasts a second";
        // Clears everything but the shooter, so the next case finds its own spark by name and not
        // this one's. The loop runs over a separate list because it destroys objects as it goes.
        std::vector<engine::GameObject*> left = g->RootObjects();
        for (auto* root : left)
            if (root != shooter) g->DestroyImmediate(root);
    }
}

TEST_F(ProjectileTest, HomingFollowsAMovingTarget) {
    for (bool homing : {true, false}) {
        auto* target = Target(g.engine(), {0, 0, 5}, homing ? "Homed" : "Dodger", true);
        Combat::Projectile* shot = Launch();
        shot->isHoming = homing;
        shot->SetTarget(target, shooter, 0.25f);
        g.Step(5);
        // Moved sideways while the shot is in the air: the homing shot turns after it and the
        // other flies past.
        target->transform()->SetPosition({2, 0, 5});  // steps aside
        StepUntil([&] { return shot->HasImpacted(); }, 100);
        EXPECT_EQ(shot->HasImpacted(), homing);
        EXPECT_FLOAT_EQ(target->GetHealthPoints(), homing ? 0.75f : 1) << homing;
        // The next shot starts from the same place along +z, so this target is put far behind the
        // launch point.
        target->transform()->SetPosition({0, 0, -50});  // out of the next case's way
    }
}

TEST_F(ProjectileTest, AHomingShotWhoseTargetDiedFliesStraightAndHitsNobody) {
    auto* target = Target(g.engine(), {0, 0, 5}, "Target", true);
    auto* shooterHealth = shooter->AddComponent<Attributes::Health>();
    shooter->AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});
    shooter->transform()->SetPosition({0, 0, 8});  // the shooter stands in the line of fire
    auto* bystander = Target(g.engine(), {0, 0, 11}, "Bystander", true);
    Combat::Projectile* shot = Launch();
    shot->SetTarget(target, shooter, 0.25f);
    g.Step(5);
    target->TakeDamage(nullptr, 5);
    ASSERT_TRUE(target->IsDead());
    // Moved off the line of flight, so any further aiming would show as a change of heading.
    target->transform()->SetPosition({3, 0, 5});
    Vector3 heading = shot->transform()->forward();
    g.Step(100);
    EXPECT_LT(engine::math::Distance(shot->transform()->forward(), heading), 1e-5f) << "no re-aim at a dead target";
    // Past the shooter at 8 and the bystander at 11, both of whom have colliders in the path. A
    // shot that was given a target does not strike others, even once that target is dead.
    EXPECT_GT(shot->transform()->position().z, 12) << "flew through everyone";
    EXPECT_FALSE(shot->HasImpacted());
    EXPECT_FLOAT_EQ(shooterHealth->GetHealthPoints(), 1);
    EXPECT_FLOAT_EQ(bystander->GetHealthPoints(), 1);
}

TEST_F(ProjectileTest, WithoutATargetItPassesItsShooterAndStrikesWhatIsBehind) {
    auto* shooterHealth = shooter->AddComponent<Attributes::Health>();
    shooter->AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});
    shooter->transform()->SetPosition({0, 0, 3});
    auto* bystander = Target(g.engine(), {0, 0, 6}, "Bystander", true);
    auto* wall = g->CreateGameObject("Wall");
    // Bit 9 is the one set in the prefab's hole layer mask, so the wall can take the mark.
    wall->SetLayer(9);
    wall->transform()->SetPosition({0, 1, 9});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});

    Combat::Projectile* shot = Launch();
    // The form without a target: the shot flies to a point far behind everything and strikes what
    // it meets, apart from its shooter at 3.
    shot->SetTarget(shooter, 0.5f, nullptr, Vector3{0, 1, 20});
    ASSERT_TRUE(StepUntil([&] { return shot->HasImpacted(); }));
    EXPECT_FLOAT_EQ(shooterHealth->GetHealthPoints(), 1);
    EXPECT_FLOAT_EQ(bystander->GetHealthPoints(), 0.5f);
    // The mark goes behind what was struck, on the wall's face, just out of it.
    engine::GameObject* hole = Named("Hole(Clone)");
    ASSERT_NE(hole, nullptr);
    // The wall is 0.2 thick around z = 9, so its near face is at 8.9 and the mark sits 0.01 in
    // front of it.
    EXPECT_LT(engine::math::Distance(hole->transform()->position(), {0, 1, 8.89f}), 1e-3f);
    EXPECT_LT(engine::math::Distance(hole->transform()->forward(), {0, 0, 1}), 1e-4f) << "faces into the wall";
    EXPECT_LT(engine::math::Distance(Named("Spark(Clone)")->transform()->position(), {0, 1, 20}), 1e-4f)
        << "no target: the effect goes to the aim point";
}

TEST_F(ProjectileTest, TheImpactPushesBodiesNearby) {
    auto* target = Target(g.engine(), {0, 0, 5}, "Target", true);
    auto* crate = g->CreateGameObject("Crate");
    // Beside the path of the shot, which flies at x = 0, but about 1.06 from the point of impact
    // on the target's axis.
    crate->transform()->SetPosition({0.8f, 1, 4.3f});
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    // Without gravity the push is the one thing that gives the crate a velocity, so its direction
    // can be compared exactly.
    body->SetUseGravity(false);
    Combat::Projectile* shot = Launch();
    shot->SetTarget(target, shooter, 0.25f);
    ASSERT_TRUE(StepUntil([&] { return shot->HasImpacted(); }));
    // One more step after the impact, so that the push has reached the body's velocity.
    g.Step();
    // The push runs from the launch point to the target's origin at its feet, (0, -1, 5) before
    // scaling, so it points slightly down although the shot itself flies level.
    Vector3 push = engine::math::Normalized(Vector3{0, 0, 5} - Vector3{0, 1, 0});
    ASSERT_GT(engine::math::Magnitude(body->velocity()), 1);
    EXPECT_LT(engine::math::Distance(engine::math::Normalized(body->velocity()), push), 1e-3f);
}

TEST_F(ProjectileTest, AMissRemovesItselfAfterItsLifetime) {
    Combat::Projectile* shot = Launch();
    // At 10 units a second the aim point is 10 s away, so the lifetime of 3 s ends the flight
    // first: still there at 2.9 s, gone at 3.1 s.
    shot->SetTarget(shooter, 1, nullptr, Vector3{0, 1, 100});
    engine::Ref<engine::GameObject> self(shot->gameObject());
    g.world().StepSeconds(2.9f);
    EXPECT_FALSE(self.IsGone());
    g.world().StepSeconds(0.2f);
    EXPECT_TRUE(self.IsGone());
}

}  // namespace
