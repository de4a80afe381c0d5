#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionCone.h"
#include "World.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

TEST(VisionCone, RaysStepAcrossTheRoundedHalfAngle) {
    struct Case {
        float angle;
        int precision;
        size_t rays;
        float first, step;
    } cases[] = {
        {30, 60, 61, 15, 0.5f},       // the defaults: half a degree apart
        {45, 60, 59, 22, 0.75f},      // half of 22.5 rounds to the even 22
        {47, 60, 62, 24, 47 / 60.0f}, // 23.5 rounds to 24: the fan is wider than the angle
        {90, 3, 4, 45, 30},
        {30, 1, 3, 15, 15},           // a step never exceeds the half angle
        {1, 60, 1, 0, 0},             // half rounds to 0: one ray straight ahead
        {30, 0, 3, 15, 15},           // no precision counts as one step
        {-10, 60, 0, 0, 0},
        // Designer values that would cast millions of rays a frame keep to the budget.
        {1e7f, 100000000, 721, 5e6f, 1e7f / 720},
        {360, 1000000, 721, 180, 0.5f},
        {INFINITY, 60, 0, 0, 0},
        {NAN, 60, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> a = Combat::VisionCone::RayAngles(c.angle, c.precision);
        ASSERT_EQ(a.size(), c.rays) << c.angle << " / " << c.precision;
        if (a.empty()) continue;
        EXPECT_FLOAT_EQ(a.front(), -c.first) << c.angle;
        for (size_t i = 1; i < a.size(); ++i)
            EXPECT_NEAR(a[i] - a[i - 1], c.step, 1e-4f * std::max(1.0f, c.step)) << c.angle << " ray " << i;
    }
    EXPECT_FLOAT_EQ(Combat::VisionCone::RayAngles(30, 60).back(), 15);
    // Counted steps reach the far edge exactly where summing tenths would fall short.
    EXPECT_NEAR(Combat::VisionCone::RayAngles(30, 300).back(), 15, 1e-4f);
    EXPECT_EQ(Combat::VisionCone::RayAngles(30, 300).size(), 301u);
}

TEST(VisionCone, RayZeroPointsForwardAndTheAngleTurnsInTheFloorPlane) {
    EXPECT_NEAR(glm::distance(Combat::VisionCone::RayDirection(0), engine::math::Forward), 0, 1e-6f);
    for (float a : {-15.0f, 7.5f, 15.0f, 90.0f}) {
        Vector3 d = Combat::VisionCone::RayDirection(a);
        EXPECT_FLOAT_EQ(d.y, 0);
        EXPECT_NEAR(glm::length(d), 1, 1e-6f);
        EXPECT_NEAR(engine::math::Angle(d, engine::math::Forward), std::fabs(a), 1e-3f);
    }
    EXPECT_LT(Combat::VisionCone::RayDirection(15).x, 0) << "positive angles open to the left";
}

// A soldier with an eye 1 m up facing +z, and its cone built in code.
struct Cone {
    engine::testing::World w;
    engine::GameObject* soldier = nullptr;
    Combat::EnemyVision* vision = nullptr;
    Combat::VisionCone* cone = nullptr;

    explicit Cone(bool twoBands = false) {
        w->AddSubsystem<engine::PhysicsWorld>();
        soldier = w.Create("Soldier");
        auto* eye = w.Create("Eye", soldier);
        eye->transform()->SetLocalPosition({0, 1, 0});
        vision = soldier->AddComponent<Combat::EnemyVision>();
        vision->eye = engine::Ref<engine::Transform>(eye->transform());
        w->BeginBatch();
        auto* go = w.Create("Cone", soldier);
        cone = go->AddComponent<Combat::VisionCone>();
        cone->target = engine::Ref<Combat::EnemyVision>(vision);
        cone->show_two_levels = twoBands;
        cone->vision_range = 5;
        cone->vision_near_range = 3;
        cone->cone_material.color = {1, 0, 0, 0.4f};
        cone->cone_material.transparent = true;
        w->EndBatch();
    }
    engine::BoxCollider* Wall(const Vector3& at, const Vector3& size, int layer = 0) {
        auto* go = w.Create("Wall");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// Distance of the main mesh's vertex of ray i from the cone's origin.
    float Main(size_t i) const { return glm::length(cone->mesh->vertices[i + 1]); }
    size_t Middle() const { return cone->Rays().size() / 2; }
};

TEST(VisionCone, TheMeshIsAFanFromTheOriginOrABandWithTwoVerticesPerRay) {
    Cone c(true);
    c.w.Step();
    const engine::Mesh& fan = *c.cone->mesh;
    const engine::Mesh& band = *c.cone->mesh_far;
    ASSERT_EQ(fan.vertices.size(), 62u);
    ASSERT_EQ(fan.indices.size(), 60u * 3);
    EXPECT_EQ((std::vector<uint32_t>(fan.indices.begin(), fan.indices.begin() + 6)),
              (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(fan.vertices[0], Vector3(0));
    ASSERT_EQ(band.vertices.size(), 122u);
    ASSERT_EQ(band.indices.size(), 60u * 6);
    EXPECT_EQ((std::vector<uint32_t>(band.indices.begin(), band.indices.begin() + 12)),
              (std::vector<uint32_t>{2, 3, 0, 0, 3, 1, 4, 5, 2, 2, 5, 3}));
    EXPECT_TRUE(fan.IsValid());
    EXPECT_TRUE(band.IsValid());
    for (const Vector3& n : fan.normals) EXPECT_EQ(n, engine::math::Up);
}

TEST(VisionCone, WallsOnTheObstacleMaskCutTheRaysThatMeetThem) {
    Cone c;
    c.Wall({0, 1, 3}, {0.4f, 2, 0.1f});          // narrow post straight ahead, face at 2.95
    c.Wall({-3, 1, 2}, {0.1f, 2, 40}, 9);        // a long wall on the left, on layer 9
    c.cone->obstacle_mask = engine::LayerMask(~(1 << 9));
    c.w.Step(2);
    EXPECT_NEAR(c.Main(c.Middle()), 2.95f, 1e-3f) << "the post cuts the middle ray";
    EXPECT_NEAR(c.Main(0), 5, 1e-4f) << "the right edge passes the post";
    EXPECT_NEAR(c.Main(c.cone->Rays().size() - 1), 5, 1e-4f) << "layer 9 is not an obstacle";
    EXPECT_NEAR(glm::distance(c.cone->transform()->position(), Vector3(0, 1, 0)), 0, 1e-5f);

    // The cone follows the soldier: turned to face the wall on the left, it is cut there.
    c.cone->obstacle_mask = engine::LayerMask(-1);
    c.soldier->transform()->SetEulerAngles({0, -90, 0});
    c.w.Step();
    EXPECT_NEAR(c.Main(c.Middle()), 2.95f, 1e-3f);
    EXPECT_NEAR(glm::length(c.cone->transform()->forward() - Vector3(-1, 0, 0)), 0, 1e-5f);
}

TEST(VisionCone, TwoBandsSplitAtTheNearRangeAndTheOuterBandNeverReachesInside) {
    struct Case {
        float wallAt;  // face of a wall across the cone (0: none)
        float inner, bandInner, bandOuter;
    } cases[] = {
        {0, 3, 3, 5},
        {4, 3, 3, 4},     // the wall cuts the outer band
        {2, 2, 3, 3},     // the wall is inside the inner cone: the band collapses
    };
    for (const Case& c : cases) {
        Cone k(true);
        if (c.wallAt > 0) k.Wall({0, 1, c.wallAt + 0.05f}, {20, 2, 0.1f});
        k.w.Step(2);
        size_t i = k.Middle();
        EXPECT_NEAR(k.Main(i), c.inner, 1e-3f) << c.wallAt;
        EXPECT_NEAR(glm::length(k.cone->mesh_far->vertices[2 * i]), c.bandInner, 1e-3f) << c.wallAt;
        EXPECT_NEAR(glm::length(k.cone->mesh_far->vertices[2 * i + 1]), c.bandOuter, 1e-3f) << c.wallAt;
    }
}

TEST(VisionCone, DrawsTranslucentWithoutShadowsAndTheOuterBandOnAChild) {
    Cone c(true);
    c.cone->sort_order = 4;
    c.cone->cone_far_material.color = {1, 1, 0, 0.2f};
    c.cone->cone_far_material.transparent = true;
    c.w.Step();
    engine::MeshRenderer* mr = c.cone->render.Get();
    ASSERT_TRUE(mr);
    EXPECT_EQ(mr->gameObject(), c.cone->gameObject());
    EXPECT_EQ(mr->mesh, c.cone->mesh);
    EXPECT_FALSE(mr->castShadows);
    EXPECT_FALSE(mr->receiveShadows);
    EXPECT_TRUE(mr->material.IsTransparent());
    EXPECT_EQ(mr->material.color, engine::Color(1, 0, 0, 0.4f));
    EXPECT_EQ(mr->material.Queue(), engine::Material::TransparentQueue + 1) << "the order set at creation";
    engine::MeshRenderer* far = c.cone->render_far.Get();
    ASSERT_TRUE(far);
    EXPECT_EQ(far->gameObject()->name, "FarCone");
    EXPECT_EQ(far->transform()->parent(), c.cone->transform());
    EXPECT_EQ(far->transform()->localPosition(), Vector3(0));
    EXPECT_EQ(far->mesh, c.cone->mesh_far);
}

TEST(VisionCone, RefreshesOnlyAfterTheRefreshTimeAndGoesWithItsVision) {
    Cone c;
    c.cone->refresh_rate = 0.05f;  // every third 0.02 s frame
    c.w.Step();                    // InitMesh
    uint64_t before = c.cone->mesh->Version();
    c.w.Step(9);
    EXPECT_EQ(c.cone->mesh->Version() - before, 3u);

    c.w->Destroy(c.vision);
    c.w.Step(2);
    EXPECT_EQ(c.soldier->transform()->Find("Cone"), nullptr);
}

}  // namespace
