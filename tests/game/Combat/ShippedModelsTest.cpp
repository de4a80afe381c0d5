/*
 * Runs the game's real assets through the code that uses them: skins and weapons are loaded,
 * spawned into a small test world and searched for the named transforms, components and animation
 * events that play depends on. The fixture first fills the registries and makes its own asset
 * database the current one, because the loads in the tests name no database. The tests that go
 * over whole lists of assets also check a minimum count, so that an empty list cannot pass. The
 * last test puts a skin, a weapon and a target together and steps the world until the target is
 * dead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/Weapon.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/RagdollController.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/Setup.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace VantorGame;

namespace {

// The shipped skin, weapon and shot models, read from the source tree's assets folder,
// on an engine with the standard subsystems.
class ShippedModelsTest : public ::testing::Test {
protected:
    // The database was built with pointers to registries that are still empty, so they are filled
    // here before anything is loaded. The item catalogue is reached through a static call and is
    // not tied to one fixture, so it is reset here and again in the destructor to keep one test's
    // items out of the next.
    ShippedModelsTest() {
        RegisterAll(components, assetTypes);
        // The items' pictures load from the same folder, wherever the test runs.
        engine::UseAssetsRoot(db, db.Root());
        db.MakeCurrent();
        Inventories::InventoryItem::ResetCatalogue();
        engine::SubsystemOptions options;
        options.assets = &db;
        engine::AddStandardSubsystems(w.engine(), std::move(options));
    }
    ~ShippedModelsTest() override {
        Inventories::InventoryItem::ResetCatalogue();
        // The fixture's own database is destroyed soon after this body, so the global one has to
        // take over as the current one first; otherwise later loads would go to a destroyed
        // object.
        engine::AssetDatabase::Global().MakeCurrent();
    }
    template <class T>
    std::shared_ptr<T> Item(const std::string& path) {
        return engine::Resources::Load<T>(path);
    }

    engine::testing::World w;
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetDatabase db{std::string(VANTOR_SOURCE_DIR) + "/assets", &components, &assetTypes};
};

TEST_F(ShippedModelsTest, EverySkinHasHandsBonesAndTheShootingAnimation) {
    auto skins = engine::Resources::LoadAll<Inventories::SkinSuiteConfig>("");
    ASSERT_GE(skins.size(), 15u);
    std::set<std::string> prefabs;
    for (auto& skin : skins) {
        ASSERT_NE(skin->equippedPrefab, nullptr) << skin->path;
        // Two skins sharing one prefab file add a single entry here, so the set ends up smaller
        // than the list and the comparison after the loop fails.
        prefabs.insert(skin->equippedPrefab->File());
        auto* root = w.Create("Root")->transform();
        Inventories::SkinSuite* suite = skin->Spawn(root);
        ASSERT_NE(suite, nullptr) << skin->path;
        ASSERT_NE(suite->rightHandTransform.Get(), nullptr) << skin->path;
        ASSERT_NE(suite->leftHandTransform.Get(), nullptr) << skin->path;
        EXPECT_EQ(suite->rightHandTransform->name(), "RightHand");
        EXPECT_EQ(suite->leftHandTransform->name(), "LeftHand");

        auto* animator = suite->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << skin->path;
        for (const char* p : {"attack", "stopAttack", "die", "forwardSpeed", "Cover", "H", "Dance"})
            EXPECT_TRUE(animator->HasParameter(p)) << skin->path << " " << p;

        auto bodies = suite->gameObject()->GetComponentsInChildren<engine::Rigidbody>();
        EXPECT_GE(bodies.size(), 10u) << skin->path << ": hips, spine, head, arms and legs";
        for (auto* b : bodies) EXPECT_NE(b->GetComponent<engine::Collider>(), nullptr) << skin->path << " " << b->name();
        w->DestroyImmediate(root->gameObject());
    }
    EXPECT_EQ(prefabs.size(), skins.size()) << "each skin has a look of its own";
    // The streamed Errors()[0] is evaluated only when the expectation fails, which means the list
    // has an entry, so an empty log is not indexed.
    EXPECT_TRUE(w.log().Errors().empty()) << w.log().Errors()[0];

    // The attack clip raises the start of the shot before its release.
    auto controller = Item<engine::AnimatorController>("Animators/Character");
    ASSERT_NE(controller, nullptr);
    auto attack = controller->FindClip("Attack");
    ASSERT_NE(attack, nullptr);
    // Asserted rather than expected, since the next lines index both events.
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].functionName, "StartShoot");
    EXPECT_EQ(attack->events[1].functionName, "Shoot");
    EXPECT_LT(attack->events[0].time, attack->events[1].time);
}

TEST_F(ShippedModelsTest, AConeHatWearsItsBallOnItsTipAndSitsOnTheHead) {
    // The cone mesh is centred on its pivot, from -0.5 to 0.5 along its axis.
    int hats = 0;
    for (auto& skin : engine::Resources::LoadAll<Inventories::SkinSuiteConfig>("")) {
        auto* root = w.Create("Root")->transform();
        Inventories::SkinSuite* suite = skin->Spawn(root);
        ASSERT_NE(suite, nullptr) << skin->path;
        engine::Transform* head = suite->transform()->Find("Hips/Spine/Head");
        engine::Transform* hat = head ? head->Find("ConeHat") : nullptr;
        engine::Transform* ball = head ? head->Find("ConeTip") : nullptr;
        // Skins without both parts are passed over; the count after the loop keeps the test from
        // succeeding with no hat checked.
        if (hat && ball) {
            SCOPED_TRACE(skin->path);
            ++hats;
            const engine::Vector3 apex = hat->TransformPoint({0, 0.5f, 0});
            // Half the ball's world height. The next check asks that the apex lies inside the
            // ball: at a scale of 0.2 the radius is 0.1, so the tip must be less than 0.1 from the
            // ball's centre.
            const float radius = 0.5f * ball->lossyScale().y;
            EXPECT_LT(engine::math::Distance(ball->position(), apex), radius) << "the ball floats off the tip";
            engine::Transform* face = head->Find("Face");
            ASSERT_NE(face, nullptr);
            const engine::Vector3 base = hat->TransformPoint({0, -0.5f, 0});
            // The middle of the cone's base may lie 0.6 face heights from the face's centre, plus
            // 0.02. For a face scaled to 0.3 that is 0.18 + 0.02 = 0.2, slightly beyond the 0.15
            // from its centre to its top.
            EXPECT_LT(engine::math::Distance(base, face->position()), 0.6f * face->lossyScale().y + 0.02f)
                << "the hat stands on the head";
            EXPECT_GT(apex.y, face->position().y + 0.5f * face->lossyScale().y) << "and rises above it";
        }
        w->DestroyImmediate(root->gameObject());
    }
    EXPECT_GE(hats, 1) << "the Santa skin wears one";
}

TEST_F(ShippedModelsTest, EveryPistolHasAModelWithAGripAndFiresBullets) {
    auto weapons = engine::Resources::LoadAll<Inventories::WeaponConfig>("");
    ASSERT_GE(weapons.size(), 5u);
    auto* hands = w.Create("Hands");
    auto* right = w.Create("RightHand", hands)->transform();
    auto* left = w.Create("LeftHand", hands)->transform();
    for (auto& weapon : weapons) {
        // The weapons share one pair of hands, as Spawn clears the model that was there before.
        // The null animator means that no animation set is changed.
        Combat::Weapon* model = weapon->Spawn(right, left, nullptr);
        ASSERT_NE(model, nullptr) << weapon->path;
        EXPECT_NE(model->GetHandObj(), nullptr) << weapon->path;
        EXPECT_NE(weapon->GetModelUI(), nullptr) << weapon->path;
        ASSERT_TRUE(weapon->HasProjectile()) << weapon->path;
        auto* shot = weapon->projectile->Instantiate(w.engine());
        auto* projectile = shot->GetComponent<Combat::Projectile>();
        ASSERT_NE(projectile, nullptr) << weapon->path;
        EXPECT_NE(projectile->hitEffect, nullptr);
        EXPECT_NE(projectile->holePrefab, nullptr);
        w->DestroyImmediate(shot);
    }
    EXPECT_TRUE(w.log().Errors().empty()) << w.log().Errors()[0];
}

TEST_F(ShippedModelsTest, TheSpyInTheAgentSkinShootsASoldierDown) {
    auto* spy = w.Create("Spy");
    spy->SetLayer(8);
    // The spy stays inactive while it is put together, so that its components become active with
    // the default weapon, the skin and the model root already set.
    spy->SetActive(false);
    auto* modelRoot = w.Create("Model", spy)->transform();
    spy->AddComponent<Core::ActionScheduler>();
    auto* fighter = spy->AddComponent<Combat::Fighter>();
    fighter->defaultWeapon = Item<Inventories::WeaponConfig>("Items/Pistol 1");
    auto* ragdoll = spy->AddComponent<Core::RagdollController>();
    auto* skins = spy->AddComponent<Control::SkinSuiteController>();
    skins->defaultSkinSuite = Item<Inventories::SkinSuiteConfig>("Items/Skins/Agent");
    skins->defaultWeapon = fighter->defaultWeapon;
    skins->modelRoot.Reset(modelRoot);
    spy->SetActive(true);
    skins->InitSkinSuiteController();
    skins->StartSkinSuiteController();

    auto* soldier = w.Create("Soldier");
    soldier->SetLayer(9);
    // The soldier stands 6 units ahead of the spy on +z. The wall is centred at 9 and 0.3 thick,
    // so its near face is at 8.85, behind the soldier on the line of fire, where it can take the
    // bullet mark.
    soldier->transform()->SetPosition({0, 0, 6});
    soldier->AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});
    auto* health = soldier->AddComponent<Attributes::Health>();
    auto* wall = w.Create("Wall");
    wall->transform()->SetPosition({0, 1, 9});
    wall->AddComponent<engine::BoxCollider>()->SetSize({6, 4, 0.3f});

    fighter->target.Reset(health);
    bool slowSeen = false;
    // The 300 steps only bound the wait; the loop ends as soon as the soldier dies. Slow motion is
    // over again by then, so it has to be noted while stepping.
    for (int i = 0; i < 300 && !health->IsDead(); ++i) {
        w.Step();
        slowSeen = slowSeen || engine::Time::timeScale() < 1;
    }
    EXPECT_TRUE(health->IsDead());
    EXPECT_TRUE(slowSeen) << "the shot ran in slow motion";
    // No step runs between the soldier's death and this check, so normal speed must be back by the
    // very step in which he dies.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_NE(w->Find("BulletHole(Clone)"), nullptr) << "a mark on the wall behind";
    EXPECT_NE(w->Find("HitEffect(Clone)"), nullptr);
    EXPECT_GE(ragdoll->ragdollRigidbodys.size(), 10u);

    // The left hand holds the pistol's grip.
    auto* suite = skins->currentSkinSuite.Get();
    ASSERT_NE(suite, nullptr);
    auto* ik = suite->leftHandTransform->gameObject()->GetComponent<engine::ArmIK>();
    ASSERT_NE(ik, nullptr);
    ASSERT_NE(ik->target.Get(), nullptr);
    EXPECT_LT(engine::math::Distance(suite->leftHandTransform->position(), ik->target->position()), 0.01f);
    engine::Transform* pistol = suite->rightHandTransform->Find("Weapon");
    ASSERT_NE(pistol, nullptr);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows
    // about 8 degrees.
    EXPECT_GT(glm::dot(pistol->forward(), spy->transform()->forward()), 0.99f) << "the pistol points where the spy looks";
    EXPECT_TRUE(w.log().Errors().empty()) << w.log().Errors()[0];
}

}  // namespace
