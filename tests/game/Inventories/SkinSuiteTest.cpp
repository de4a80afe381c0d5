/*
 * Checks how a skin configuration puts its model under a root, and how the model passes animation
 * events on. Spawning first retires the model that is there and then adds a copy of the prefab, if
 * the configuration has one. The old model stays a child until the world steps, so the tests look
 * at the children both before and after that step.
 */
#include <gtest/gtest.h>

#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "ItemTestKit.h"
#include "World.h"

using namespace VantorGame::Inventories;

namespace {

class SkinSuiteTest : public ::testing::Test {
protected:
    engine::testing::World world;
    itemtest::ItemAssets assets;
    engine::Transform* modelRoot = nullptr;
    void SetUp() override {
        // The hand references name the children by their "id", not by their object name. Each copy
        // has to resolve them to its own children.
        assets.Write("prefabs/Ninja", R"({"type": "Prefab", "root": {"name": "NinjaModel",
            "components": [{"type": "VantorGame.Inventories.SkinSuite",
                            "rightHandTransform": {"ref": "r"}, "leftHandTransform": {"ref": "l"}}],
            "children": [{"id": "r", "name": "RightHand"}, {"id": "l", "name": "LeftHand"}]}})");
        assets.Item("Ninja", "SkinSuiteConfig", "ninja",
                    R"("allowedEquipLocation": "SkinSuit", "equippedPrefab": {"prefab": "prefabs/Ninja"})");
        // Has no prefab, so spawning it can only remove the old model.
        assets.Item("Ghost", "SkinSuiteConfig", "ghost", R"("allowedEquipLocation": "SkinSuit")");
        modelRoot = world.Create("Spy")->transform();
        // An unrelated child, there to show that replacing a model leaves its siblings alone.
        world.Create("Other", modelRoot->gameObject());
    }
    int Named(const std::string& name) {
        int n = 0;
        // Counts direct children only, including a model that is due for removal but has not yet
        // gone.
        for (auto* c : modelRoot->Children()) n += c->gameObject()->name == name;
        return n;
    }
};

TEST_F(SkinSuiteTest, SpawningReplacesTheOldModelWithinTheFrame) {
    auto ninja = assets.Get<SkinSuiteConfig>("ninja");
    ASSERT_NE(ninja, nullptr);
    SkinSuite* first = ninja->Spawn(modelRoot);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "SkinSuite");
    EXPECT_EQ(first->transform()->parent(), modelRoot);
    ASSERT_NE(first->rightHandTransform.Get(), nullptr);
    EXPECT_EQ(first->rightHandTransform->gameObject()->name, "RightHand");
    // A reference still pointing into the template would carry the right name too, so the
    // parentage is checked as well.
    EXPECT_TRUE(first->rightHandTransform->IsChildOf(first->transform())) << "hands of the copy";

    SkinSuite* second = ninja->Spawn(modelRoot);  // same frame
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The old model is renamed at once, since it remains a child until the step. Otherwise a
    // lookup by name in the same frame could find it instead of the new one.
    EXPECT_EQ(first->gameObject()->name, "DESTROYING");
    EXPECT_EQ(modelRoot->Find("SkinSuite"), second->transform());
    EXPECT_EQ(Named("SkinSuite"), 1);
    world.Step();
    EXPECT_EQ(Named("DESTROYING"), 0);
    EXPECT_EQ(Named("SkinSuite"), 1);
    EXPECT_EQ(Named("Other"), 1) << "other children are left alone";
}

TEST_F(SkinSuiteTest, WithoutATemplateTheOldModelGoesAndNothingComes) {
    auto ninja = assets.Get<SkinSuiteConfig>("ninja");
    auto ghost = assets.Get<SkinSuiteConfig>("ghost");
    ASSERT_NE(ninja->Spawn(modelRoot), nullptr);
    EXPECT_EQ(ghost->Spawn(modelRoot), nullptr);
    // Holds before the step, because the retired model no longer carries the name.
    EXPECT_EQ(modelRoot->Find("SkinSuite"), nullptr);
    SkinSuiteConfig::DestroyOldSkinSuite(nullptr);  // no root: nothing to do
    world.Step();
    // Only the unrelated child is left.
    EXPECT_EQ(modelRoot->childCount(), 1);
}

TEST_F(SkinSuiteTest, AnimationEventsReachTheShotEventsByMethodName) {
    auto* suite = world.Create("Model")->AddComponent<SkinSuite>();
    std::vector<std::string> heard;
    suite->onStartShoot.AddListener([&] { heard.push_back("start"); });
    suite->onShoot.AddListener([&] { heard.push_back("shoot"); });
    for (const char* method : {"StartShoot", "Shoot"}) {
        engine::MethodInfo info;
        // The method is found by its text name, as an animation event would give it. The test must
        // stop if that fails, because `info` is used right after.
        ASSERT_TRUE(engine::FindBindableMethod(*suite, method, info)) << method;
        info.invoke(*suite, {});
    }
    // Each method raises its own event once, and in the order of the calls.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "shoot"}));
}

}  // namespace
