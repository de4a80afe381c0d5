/*
 * Checks what an EnemyVision reports about the VisionTargets around it, and how it brings up its
 * visible cone. Sight builds a soldier, an eye and a spy by hand and collects the see and lost
 * events into two lists, and GradeAt turns one frame of those events into a single grade.
 * ConeScene loads the soldier from a JSON prefab instead, so that the cone prefab the vision
 * refers to can be resolved and spawned. In both, events and spawned objects appear only after the
 * world is stepped, so the tests place objects first, then step, then read the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionCone.h"
#include "game/Combat/VisionTarget.h"
#include "GameWorld.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

// A soldier at the origin facing +z with its eye 1.5 up, and the spy somewhere.
struct Sight {
    engine::testing::World w;
    engine::GameObject* soldier = nullptr;
    Combat::EnemyVision* vision = nullptr;
    engine::GameObject* spy = nullptr;
    Combat::VisionTarget* target = nullptr;
    // One entry for each target seen in each frame, with its grade: 0 touch, 1 near, 2 far.
    // GradeAt empties the list, but a test that steps the world itself finds the entries of all
    // its frames here.
    std::vector<std::pair<Combat::VisionTarget*, int>> seen;
    std::vector<Combat::VisionTarget*> lost;

    Sight() {
        // Line of sight is tested against colliders, so physics is added before any object is
        // made.
        w->AddSubsystem<engine::PhysicsWorld>();
        soldier = w.Create("Soldier");
        auto* eye = w.Create("Eye", soldier);
        eye->transform()->SetLocalPosition({0, 1.5f, 0});
        vision = soldier->AddComponent<Combat::EnemyVision>();
        // The eye is a child object, so heights and line of sight start 1.5 above the soldier's
        // origin, while touch is measured from the feet.
        vision->eye = engine::Ref<engine::Transform>(eye->transform());
        vision->onSeeTarget.AddListener([this](Combat::VisionTarget* t, int grade) { seen.emplace_back(t, grade); });
        vision->onLostTarget.AddListener([this](Combat::VisionTarget* t) { lost.push_back(t); });
        spy = w.Create("Spy");
        target = spy->AddComponent<Combat::VisionTarget>();
    }
    // The box is centred on `at` and `size` is its full extent, so a depth of 0.2 reaches 0.1 to
    // each side. The position is in world space even with a parent, so a parent must already stand
    // in its final place. The collider is returned so that a caller can turn it into a trigger.
    engine::BoxCollider* Wall(const Vector3& at, const Vector3& size, int layer = 0,
                              engine::GameObject* parent = nullptr) {
        auto* go = w.Create("Wall", parent);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// The grade reported for the spy this frame, or -1 when it was not seen.
    int GradeAt(const Vector3& at) {
        spy->transform()->SetPosition(at);
        // Cleared after the move and before the step, so what is left afterwards belongs to this
        // one frame.
        seen.clear();
        w.Step();
        if (seen.empty()) return -1;
        // Works for one target per world: a second one in view would add an entry and fail here.
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.back().first, target);
        return seen.back().second;
    }
};

TEST(EnemyVision, GradesByTouchNearAndFarConeWithStrictLimits) {
    // Sight sets no ranges, so these are the component's defaults: 10 far, 5 near, 30 degrees in
    // all. The limits are strict, so 5 ahead is already far and 10 ahead is unseen. Range ignores
    // height: the case 9.9 below and 5 ahead is about 11.1 away and still seen. The factor 0.2588
    // / 0.9659 is tan 15°, which at 6 ahead gives 1.61 sideways; 0.95 of that is about 14.3
    // degrees and 1.05 about 15.7. The case beside the eye is 90 degrees off and still near, so
    // angle does not decide that close.
    struct Case {
        Vector3 at;
        int grade;  // -1: not seen
        const char* what;
    } cases[] = {
        {{0, 1.0f, 9.9f}, 2, "ahead at 9.9, 0.5 below the eye: far cone"},
        {{0, 1.0f, 4.9f}, 1, "ahead at 4.9: near cone"},
        {{0, 1.0f, 10}, -1, "ahead at exactly the range"},
        {{0, 2.5f, 5}, -1, "exactly 1 above the eye"},
        {{0, 2.4f, 5}, 2, "just under the upper limit"},
        {{0, 1.5f - 9.9f, 5}, 2, "9.9 below the eye"},
        {{0, 1.5f - 10, 5}, -1, "exactly 10 below the eye"},
        {{0, 0, 0.5f}, 0, "within touch range of the soldier"},
        {{0.5f, 1.5f, 0}, 1, "beside the eye but out of touch range of the feet: near, by line of sight"},
        {{6 * 0.2588f / 0.9659f * 0.95f, 1.5f, 6}, 2, "just inside half the opening angle"},
        {{6 * 0.2588f / 0.9659f * 1.05f, 1.5f, 6}, -1, "just outside half the opening angle"},
        {{0, 1.5f, -3}, -1, "behind, out of touch range"},
    };
    Sight s;
    for (const Case& c : cases) EXPECT_EQ(s.GradeAt(c.at), c.grade) << c.what;
}

TEST(EnemyVision, TouchNeedsNoLineOfSightButTheConeDoes) {
    Sight s;
    // Fills z from -0.3 to -0.2, between the soldier's origin and the spy at -0.5. It stays for
    // the later checks but lies behind the eye, outside their line of sight.
    s.Wall({0, 1, -0.25f}, {4, 4, 0.1f});  // between the soldier and its back
    EXPECT_EQ(s.GradeAt({0, 0, -0.5f}), 0) << "0.5 behind, through a wall";
    s.Wall({0, 1.5f, 3}, {4, 4, 0.2f});
    EXPECT_EQ(s.GradeAt({0, 1.5f, 6}), -1) << "a wall in the cone hides the spy";
    EXPECT_EQ(s.GradeAt({0, 1.5f, 2}), 1) << "in front of the wall";
}

TEST(EnemyVision, OnlyWallsOnTheVisionMaskAndNotTheTargetsOwnPartsBlock) {
    Sight s;
    s.Wall({0, 1.5f, 4}, {4, 4, 0.2f}, 8);
    // Clears bit 8 alone, the layer of the wall; -1 below sets every bit, which brings that wall
    // back into the test.
    s.vision->vision_mask = engine::LayerMask(~(1 << 8));
    EXPECT_EQ(s.GradeAt({0, 1.5f, 7}), 2) << "the wall's layer is not tested";
    s.vision->vision_mask = engine::LayerMask(-1);
    EXPECT_EQ(s.GradeAt({0, 1.5f, 7}), -1) << "the same wall on the mask";

    // A fresh world, because the wall on layer 8 would still hide the spy in the first one.
    Sight t;
    // The spy's body and a shield it carries in front of it are its own parts.
    t.spy->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    // The spy is moved before the shield is attached, since Wall places the shield in world space.
    // GradeAt then sets the same position again, so the shield stays 1 in front of the spy.
    t.spy->transform()->SetPosition({0, 1.5f, 7});
    t.Wall({0, 1.5f, 6}, {1, 1, 0.2f}, 0, t.spy);
    EXPECT_EQ(t.GradeAt({0, 1.5f, 7}), 2);
    // A trigger volume between them (a pickup, a finish area) is no wall.
    t.Wall({0, 1.5f, 3}, {4, 4, 1}, 0)->SetIsTrigger(true);
    EXPECT_EQ(t.GradeAt({0, 1.5f, 7}), 2);
}

TEST(EnemyVision, HiddenInactiveOrOffTargetsAreNotSeen) {
    Sight s;
    // Visibility is checked ahead of touch as well as the cone: at 0.3 from the feet the spy would
    // otherwise be grade 0.
    s.target->visible = false;
    EXPECT_EQ(s.GradeAt({0, 0, 0.3f}), -1) << "invisible, even touching";
    EXPECT_EQ(s.GradeAt({0, 1.5f, 4}), -1) << "invisible, in the cone";
    s.target->visible = true;
    // Switching the flag back restores the grade at the same spot, which shows that the flag
    // caused the misses above.
    EXPECT_EQ(s.GradeAt({0, 1.5f, 4}), 1);
    s.vision->activeVision = false;
    EXPECT_EQ(s.GradeAt({0, 1.5f, 4}), -1) << "vision off";
    s.vision->activeVision = true;
    s.spy->SetActive(false);
    // Asked directly with the default range and angle. The spy still stands 4 ahead, where it was
    // seen before, so being inactive is the one thing that hides it.
    EXPECT_FALSE(s.vision->CanSeeObject(s.spy, 10, 30)) << "an inactive object is not in sight";
}

TEST(EnemyVision, SeeingReportsEveryFrameAndLosingReportsOnce) {
    Sight s;
    // Placed by hand rather than with GradeAt, which would clear the list that has to add up over
    // three frames.
    s.spy->transform()->SetPosition({0, 1.5f, 4});
    s.w.Step(3);
    EXPECT_EQ(s.seen.size(), 3u);
    EXPECT_EQ(s.vision->seen_character.Get(), s.target);
    EXPECT_TRUE(s.lost.empty());
    // 40 ahead is far beyond the range of 10. Four frames pass without a sighting, but the loss is
    // reported on the change alone.
    s.spy->transform()->SetPosition({0, 1.5f, 40});
    s.w.Step(4);
    ASSERT_EQ(s.lost.size(), 1u);
    EXPECT_EQ(s.lost[0], s.target);
    EXPECT_FALSE(s.vision->seen_character);
    EXPECT_EQ(s.seen.size(), 3u);
}

TEST(EnemyVision, EveryTargetSeenIsReportedAndTheLastOneIsRemembered) {
    Sight s;
    // Created after the spy, so it comes second in the registry and therefore second in the
    // reports. At 0.5 sideways and 8 ahead it is about 3.6 degrees off, well inside the cone but
    // beyond the near range.
    auto* second = s.w.Create("Decoy")->AddComponent<Combat::VisionTarget>();
    second->transform()->SetPosition({0.5f, 1.5f, 8});
    s.spy->transform()->SetPosition({0, 1.5f, 3});
    ASSERT_GE(Combat::VisionTarget::GetAll().size(), 2u);
    s.w.Step();
    ASSERT_EQ(s.seen.size(), 2u);
    EXPECT_EQ(s.seen[0], std::make_pair(s.target, 1));
    EXPECT_EQ(s.seen[1], std::make_pair(second, 2));
    // The last one reported wins, not the nearest: the decoy at 8 replaces the spy at 3.
    EXPECT_EQ(s.vision->seen_character.Get(), second);
}

TEST(VisionTarget, TheRegistryKeepsCreationOrderAndDropsDestroyedTargets) {
    engine::testing::World w;
    auto* a = w.Create("A")->AddComponent<Combat::VisionTarget>();
    auto* b = w.Create("B")->AddComponent<Combat::VisionTarget>();
    // A cloned object registers its own component, behind the targets that already exist.
    auto* copy = w->Instantiate(a->gameObject())->GetComponent<Combat::VisionTarget>();
    EXPECT_EQ(Combat::VisionTarget::GetAll(), (std::vector<Combat::VisionTarget*>{a, b, copy}));
    w->Destroy(a->gameObject());
    // The registry is read after a step, so that the destroy has gone through.
    w.Step();
    EXPECT_EQ(Combat::VisionTarget::GetAll(), (std::vector<Combat::VisionTarget*>{b, copy}));
}

// The cone comes from the vision's prefab on its first frame.
struct ConeScene {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    engine::GameObject* soldier = nullptr;
    Combat::EnemyVision* vision = nullptr;

    ConeScene() {
        // Range 1 differs from the soldier's 8, so the later check on the cone shows that the
        // vision's own values overwrite those in the prefab.
        g.WriteAsset("prefabs/Cone.json", R"({"type": "Prefab", "root": {"name": "Cone", "components": [
            {"type": "VantorGame.Combat.VisionCone", "vision_range": 1, "show_two_levels": true,
             "cone_material": {"color": [1, 0, 0, 0.4], "transparent": true}}]}})");
        g.WriteAsset("prefabs/Soldier.json", R"({"type": "Prefab", "root": {"name": "Soldier", "children": [
            {"name": "Eye", "id": "eye", "transform": {"position": [0, 1.5, 0]}}],
            "components": [{"type": "VantorGame.Combat.EnemyVision", "vision_angle": 40, "vision_range": 8,
                "vision_near_range": 4, "eye": {"ref": "eye"}, "vision_prefab": {"prefab": "prefabs/Cone"}}]}})");
        auto prefab = g.assets().LoadPrefab("prefabs/Soldier");
        EXPECT_TRUE(prefab);
        // A fatal assertion cannot be used in a constructor, so a failed load leaves `vision` null
        // and the test stops on that.
        if (!prefab) return;
        soldier = prefab->Instantiate(g.engine());
        soldier->transform()->SetPosition({2, 0, 3});
        // A quarter turn about y makes the soldier face +x, so a cone left at its default heading
        // would be noticed.
        soldier->transform()->SetEulerAngles({0, 90, 0});
        vision = soldier->GetComponent<Combat::EnemyVision>();
    }
};

TEST(EnemyVision, SpawnsItsConeAtTheEyeAndHidesItWhileOff) {
    ConeScene c;
    ASSERT_TRUE(c.vision);
    EXPECT_FALSE(c.vision->vision) << "made on the first frame";
    // This step spawns the cone and hands it the settings; the cone places itself and builds its
    // rays in the step after.
    c.g.Step();
    Combat::VisionCone* cone = c.vision->vision.Get();
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->transform()->parent(), c.soldier->transform());
    EXPECT_EQ(cone->target.Get(), c.vision);
    EXPECT_FLOAT_EQ(cone->vision_angle, 40);
    EXPECT_FLOAT_EQ(cone->vision_range, 8);
    EXPECT_FLOAT_EQ(cone->vision_near_range, 4);
    c.g.Step();  // the cone's own first frame
    EXPECT_NEAR(glm::distance(cone->transform()->position(), Vector3(2, 1.5f, 3)), 0, 1e-4f);
    EXPECT_GT(glm::dot(cone->transform()->forward(), Vector3(1, 0, 0)), 0.999f) << "turned with the soldier";
    // 61 rays bound 60 equal steps. They are kept in the cone's own space, so the first lies 20
    // degrees, half of 40, from the plain forward axis although the soldier faces +x.
    ASSERT_EQ(cone->Rays().size(), 61u) << "precision steps across the vision's 40 degrees";
    EXPECT_NEAR(engine::math::Angle(cone->Rays().front(), engine::math::Forward), 20, 1e-3f);

    c.vision->activeVision = false;
    c.g.Step();
    EXPECT_FALSE(cone->gameObject()->activeSelf());
    c.vision->activeVision = true;
    c.g.Step();
    EXPECT_TRUE(cone->gameObject()->activeSelf());

    // Destroys the component and not the soldier, so the cone has to remove itself rather than go
    // with its parent.
    c.g->Destroy(c.vision);
    c.g.Step(2);
    EXPECT_EQ(c.soldier->transform()->Find("Cone(Clone)"), nullptr) << "a cone without its vision goes";
}

TEST(EnemyVision, AVisionPrefabThatHoldsAVisionIsRefusedNotSpawnedEveryFrame) {
    // The soldier's vision names the soldier itself as its cone.
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    g.WriteAsset("prefabs/Soldier.json", R"({"type": "Prefab", "root": {"name": "Soldier",
        "components": [{"type": "VantorGame.Combat.EnemyVision", "vision_prefab": {"prefab": "prefabs/Soldier"}}]}})");
    auto prefab = g.assets().LoadPrefab("prefabs/Soldier");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(prefab->Instantiate(g.engine()));
    // Counted after the soldier exists. If the prefab were accepted, each copy would carry a
    // vision that spawns another, and the count would grow during the ten frames.
    const size_t before = g->ObjectCount();
    g.Step(10);
    EXPECT_LE(g->ObjectCount(), before);
    EXPECT_TRUE(g.log().Contains("holds an EnemyVision itself"));
}

}  // namespace
