/*
 * Checks what a weapon item does to the character that equips it: Spawn puts the model in one
 * hand, removes the old one from either hand, ties the other hand to the grip and switches the
 * animation set, while LaunchProjectile sends a shot from the chosen hand. The fixture writes
 * small prefabs and builds a body with two hands and an animator, and each test makes its own
 * weapon items from them. Removal of an old model is completed only by a world step, so several
 * checks are made both before and after one.
 */
#include <gtest/gtest.h>

#include "CombatKit.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/Weapon.h"
#include "GameWorld.h"
#include "game/VantorGame.h"
#include "engine/anim/ArmIK.h"

using namespace VantorGame;
using Inventories::WeaponConfig;

namespace {

// Two hands under a body, and weapon item templates written to the test's assets folder.
class WeaponConfigTest : public ::testing::Test {
protected:
    engine::testing::GameWorld g{RegisterAll};
    engine::Transform* right = nullptr;
    engine::Transform* left = nullptr;
    engine::Animator* animator = nullptr;
    std::shared_ptr<engine::AnimatorController> base = combattest::CharacterController();

    // The prefabs differ in just what the tests need: Rifle has a grip as its handObj, Pistol has
    // none, and Rock lacks both a Weapon and a Projectile for the failure cases. The hands stand
    // at x = 0.3 and x = -0.3, so a shot's starting point tells which hand it left.
    void SetUp() override {
        g.WriteAsset("prefabs/Rifle.json", R"({"type": "Prefab", "root": {"name": "Rifle",
            "components": [{"type": "VantorGame.Combat.Weapon", "handObj": {"ref": "grip"}}],
            "children": [{"id": "grip", "name": "Grip", "transform": {"position": [0, 0, 0.4]}}]}})");
        g.WriteAsset("prefabs/Pistol.json", R"({"type": "Prefab", "root": {"name": "Pistol",
            "components": [{"type": "VantorGame.Combat.Weapon"}]}})");
        g.WriteAsset("prefabs/Shot.json", R"({"type": "Prefab", "root": {"name": "Shot",
            "components": [{"type": "VantorGame.Combat.Projectile", "speed": 12}]}})");
        g.WriteAsset("prefabs/Rock.json", R"({"type": "Prefab", "root": {"name": "Rock"}})");
        auto* body = g->CreateGameObject("Body");
        animator = body->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(base);
        right = g->CreateGameObject("RightHand", body->transform())->transform();
        right->SetPosition({0.3f, 1, 0});
        left = g->CreateGameObject("LeftHand", body->transform())->transform();
        left->SetPosition({-0.3f, 1, 0});
    }
    // With an empty prefab name the equippedPrefab stays as the kit's pistol has it, which gives
    // an item that spawns no model.
    std::shared_ptr<WeaponConfig> Weapon(const std::string& prefab, bool rightHanded = true) {
        auto w = combattest::Pistol();
        if (!prefab.empty()) w->equippedPrefab = g.assets().LoadPrefab(prefab);
        w->isRightHanded = rightHanded;
        return w;
    }
    static int Named(engine::Transform* hand, const std::string& name) {
        int n = 0;
        // Each comparison adds 0 or 1. Counting the direct children shows a duplicate name, which
        // Find would hide by returning a single match.
        for (auto* c : hand->Children()) n += c->gameObject()->name == name;
        return n;
    }
};

TEST_F(WeaponConfigTest, SpawningTwiceInAFrameLeavesOneWeapon) {
    auto pistol = Weapon("prefabs/Pistol");
    Combat::Weapon* first = pistol->Spawn(right, left, animator);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Weapon");
    EXPECT_EQ(first->transform()->parent(), right);
    Combat::Weapon* second = pistol->Spawn(right, left, animator);
    ASSERT_NE(second, nullptr);
    // The first model still exists until the next step, so it can be read here. Its new name keeps
    // a search for "Weapon" in the same frame from finding the model that is on its way out.
    EXPECT_EQ(first->gameObject()->name, "DESTROYING");
    EXPECT_EQ(Named(right, "Weapon"), 1);
    EXPECT_EQ(right->Find("Weapon"), second->transform());
    g.Step();
    EXPECT_EQ(right->childCount(), 1);
    EXPECT_EQ(Named(right, "Weapon"), 1);

    // A left-handed weapon replaces the right hand's model too.
    auto offHand = Weapon("prefabs/Pistol", false);
    Combat::Weapon* third = offHand->Spawn(right, left, animator);
    EXPECT_EQ(third->transform()->parent(), left);
    g.Step();
    EXPECT_EQ(right->childCount(), 0);
    EXPECT_EQ(Named(left, "Weapon"), 1);
}

TEST_F(WeaponConfigTest, NoModelOrNoHandSpawnsNothingAndClearsTheOld) {
    ASSERT_NE(Weapon("prefabs/Pistol")->Spawn(right, left, animator), nullptr);
    // The old model goes even though nothing takes its place, so a weapon without a model leaves
    // the hand empty.
    EXPECT_EQ(Weapon("")->Spawn(right, left, animator), nullptr);
    EXPECT_EQ(right->Find("Weapon"), nullptr);

    EXPECT_EQ(Weapon("prefabs/Pistol")->Spawn(nullptr, left, animator), nullptr);
    EXPECT_TRUE(g.log().Contains("no right hand"));
    EXPECT_EQ(Weapon("prefabs/Rock")->Spawn(right, left, animator), nullptr);
    EXPECT_TRUE(g.log().Contains("has no Weapon on the root"));
    // Both hands may be null; the call has no result to check and only has to return.
    WeaponConfig::DestroyOldWeapon(nullptr, nullptr);
}

TEST_F(WeaponConfigTest, TheOtherHandHoldsTheGripThroughArmIK) {
    auto rifle = Weapon("prefabs/Rifle");
    Combat::Weapon* model = rifle->Spawn(right, left, animator);
    ASSERT_NE(model, nullptr);
    // The rifle is right-handed, so the solver belongs on the left hand and the right one must
    // stay without.
    auto* ik = left->gameObject()->GetComponent<engine::ArmIK>();
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->target.Get(), model->GetHandObj());
    EXPECT_EQ(model->GetHandObj()->gameObject()->name, "Grip");
    EXPECT_EQ(right->gameObject()->GetComponent<engine::ArmIK>(), nullptr);

    Combat::Weapon* again = rifle->Spawn(right, left, animator);
    EXPECT_EQ(left->gameObject()->GetComponents<engine::ArmIK>().size(), 1u) << "one solver per hand";
    // The solver found after the first Spawn is used again and must now aim at the new model's
    // grip, because the old grip goes away with the old model.
    EXPECT_EQ(ik->target.Get(), again->GetHandObj());

    // A one-handed weapon adds no solver.
    Weapon("prefabs/Pistol", false)->Spawn(right, left, animator);
    EXPECT_EQ(right->gameObject()->GetComponent<engine::ArmIK>(), nullptr);
}

TEST_F(WeaponConfigTest, TheAnimationSetFollowsTheWeapon) {
    // Neither item has a model, which shows that the animation set is switched even when Spawn
    // returns null.
    auto plain = Weapon("");
    auto rifle = Weapon("");
    rifle->animatorOverride = std::make_shared<engine::AnimatorOverrideController>(base);
    rifle->animatorOverride->SetOverride("Attack", std::make_shared<engine::AnimationClip>("RifleAttack", 1));

    plain->Spawn(right, left, animator);
    EXPECT_EQ(animator->controller, base) << "no override: unchanged";
    rifle->Spawn(right, left, animator);
    EXPECT_EQ(animator->controller, rifle->animatorOverride);
    // The plain weapon names no controller, so the base has to be taken from the override that the
    // rifle left on the animator.
    plain->Spawn(right, left, animator);
    EXPECT_EQ(animator->controller, base) << "back to the override's base";
    plain->Spawn(right, left, nullptr);  // no animator: nothing to change
}

TEST_F(WeaponConfigTest, AProjectileLeavesTheChosenHandAtTheTarget) {
    auto* target = combattest::Target(g.engine(), {0, 0, 5});
    auto* shooter = g->CreateGameObject("Shooter");
    struct Case {
        bool rightHanded;
        engine::Transform* hands[2];
        engine::Vector3 from;
    };
    // The third case is right-handed with no right hand: the shot then starts at the world's
    // origin and does not fall back to the left hand.
    for (Case c : {Case{true, {right, left}, {0.3f, 1, 0}}, Case{false, {right, left}, {-0.3f, 1, 0}},
                   Case{true, {nullptr, left}, {0, 0, 0}}}) {
        auto gun = Weapon("", c.rightHanded);
        EXPECT_FALSE(gun->HasProjectile());
        gun->projectile = g.assets().LoadPrefab("prefabs/Shot");
        ASSERT_TRUE(gun->HasProjectile());
        gun->LaunchProjectile(c.hands[0], c.hands[1], target, shooter, 7);
        auto shots = g->FindObjectsOfType<Combat::Projectile>();
        ASSERT_FALSE(shots.empty());
        Combat::Projectile* shot = shots.back();
        EXPECT_EQ(shot->transform()->position(), c.from) << c.rightHanded;
        // In w, x, y, z order this is the identity: the shot is not turned towards the target at
        // launch, but gets it as a reference.
        EXPECT_EQ(shot->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
        EXPECT_EQ(shot->target.Get(), target);
        EXPECT_EQ(shot->instigator.Get(), shooter);
        EXPECT_FLOAT_EQ(shot->damage, 7);
        // Removed before the next case, so that the search there finds only the shot just
        // launched.
        g->DestroyImmediate(shot->gameObject());
    }
    auto rock = Weapon("");
    rock->projectile = g.assets().LoadPrefab("prefabs/Rock");
    rock->LaunchProjectile(right, left, target, shooter, 1);
    EXPECT_TRUE(g.log().Contains("its projectile has no Projectile"));
}

}  // namespace
