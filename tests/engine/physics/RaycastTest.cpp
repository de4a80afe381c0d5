/*
 * Checks what ray and sphere queries return: the nearest hit with its distance, point and normal,
 * the filters by layer and trigger, and whether a query notices colliders that were moved,
 * disabled or given another layer. The queries are static calls that name no world, so each test
 * or table row builds a fresh scene and lets it go at the end of its scope. Later tests hold the
 * different kinds of query against each other, with the single raycast as the reference for the
 * fan of distances.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Layers.h"

namespace engine::testing {
namespace {

// Layer numbers, not masks: a query selects layer 8 with 1 << 8, which is 256.
constexpr int kWalls = 8;
constexpr int kGlass = 9;

TEST(Raycast, WallBlocksOnlyWhenItsLayerIsInTheMask) {
    struct Case {
        int wallLayer;
        int32_t mask;
        // Layer 2 is left out of the default mask, yet an explicit AllLayers still reaches it.
        bool blocked;
    } cases[] = {
        {kWalls, 1 << kWalls, true},
        {kWalls, Physics::DefaultRaycastLayers, true},
        {kGlass, 1 << kWalls, false},
        {kWalls, ~(1 << kWalls), false},
        {2, Physics::DefaultRaycastLayers, false},  // "Ignore Raycast"
        {2, Physics::AllLayers, true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // The wall is 0.2 thick and centred at z = 5, so its near face is at 4.9. A ray along +z
        // meets it there, and the normal points back at the ray, -1 in z.
        s.Box("Wall", {0, 1, 5}, {4, 2, 0.2f}, c.wallLayer);
        auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, c.mask);
        EXPECT_EQ(hit.has_value(), c.blocked) << "layer " << c.wallLayer << " mask " << c.mask;
        if (hit) {
            EXPECT_EQ(hit->gameObject->name, "Wall");
            EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
            EXPECT_NEAR(hit->point.z, 4.9f, 1e-3f);
            EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        }
    }
}

TEST(Raycast, FirstHitIsTheNearestWhateverTheCreationOrder) {
    PhysicsScene s;
    s.Box("Far", {0, 0, 9}, {2, 2, 0.5f});
    s.Sphere("Near", {0, 0, 3}, 0.5f);
    s.Box("Middle", {0, 0, 6}, {2, 2, 0.5f});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Near");
    // The near side of the sphere is at 3 - 0.5 = 2.5. The direction has length 2, so a distance
    // counted in multiples of it would come out as 1.25 and fail here.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    // The hits must come sorted by distance. The scene was built as Far, Near, Middle, so neither
    // creation order nor its reverse would pass.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name, "Near");
    EXPECT_EQ(all[1].gameObject->name, "Middle");
    EXPECT_EQ(all[2].gameObject->name, "Far");
    // Near face of Middle: 6 - 0.25 = 5.75.
    EXPECT_NEAR(all[1].distance, 5.75f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f)) << "max distance short of the sphere";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1})) << "nothing behind";
}

TEST(Raycast, RayStartingInsideAShapeIgnoresIt) {
    PhysicsScene s;
    GameObject* spy = s.world.Create("Spy");
    auto* capsule = spy->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    s.Box("Wall", {0, 1.5f, 4}, {4, 3, 0.2f});
    // The ray starts at the capsule's own centre, so a hit on the capsule would come before the
    // wall and fail the name check. No step has run, so the query must also see colliders that
    // were only just added.
    auto hit = Physics::Raycast(capsule->WorldCenter(), {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Wall");
}

TEST(Raycast, TriggersAreHitPerTheQueryAndTheGlobalSetting) {
    struct Case {
        // Ignore and Collide override the global flag. The last two rows set the flag the opposite
        // way, so a query that listened to it would give the wrong name.
        QueryTriggerInteraction q;
        bool global;
        // First object the ray should hit; "Wall" means that the trigger in front of it was
        // skipped.
        const char* expected;
    } cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, "Volume"},
        {QueryTriggerInteraction::UseGlobal, false, "Wall"},
        {QueryTriggerInteraction::Ignore, true, "Wall"},
        {QueryTriggerInteraction::Collide, false, "Volume"},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        s.Box("Volume", {0, 0, 3}, {2, 2, 2})->SetIsTrigger(true);
        s.Box("Wall", {0, 0, 8}, {2, 2, 1});
        Physics::queriesHitTriggers = c.global;
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers, c.q);
        // The sphere spans z = 2.5 to 3.5, inside the volume and well short of the wall at 7.5, so
        // the volume is the only thing it can find: one result or none.
        auto overlap = Physics::OverlapSphere({0, 0, 3}, 0.5f, Physics::AllLayers, c.q);
        // The flag is static and outlives the scene. It is put back before the asserts because a
        // failing ASSERT_TRUE returns from the test and would leave it changed for later tests.
        Physics::queriesHitTriggers = true;
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->name, c.expected);
        EXPECT_EQ(overlap.size(), std::string(c.expected) == "Volume" ? 1u : 0u);
    }
}

TEST(Raycast, SeesTransformChangesBeforeTheNextStep) {
    PhysicsScene s;
    BoxCollider* wall = s.Box("Wall", {0, 0, 5}, {2, 2, 0.5f});
    // After this one step no other is taken, so each change below has to reach the queries without
    // the simulation running.
    s.world.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    wall->transform()->SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    wall->transform()->SetLocalPosition({0, 0, 3});
    wall->transform()->SetLocalScale({1, 1, 4});  // 2 m thick now
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // With the centre at z = 3 and a half-thickness of 1, the near face is at z = 2.
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);

    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The collider itself is still enabled here; its object being inactive is enough to hide it.
    wall->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST(Raycast, ChildCollidersFollowTheirParentAndHitMeshes) {
    PhysicsScene s;
    GameObject* root = s.world.Create("Root");
    GameObject* child = s.world.Create("Panel", root);
    child->transform()->SetLocalPosition({0, 0, 2});
    child->AddComponent<BoxCollider>()->SetSize({1, 1, 0.1f});
    root->transform()->SetPosition({0, 0, 3});
    root->transform()->SetRotation(math::Euler(0, 90, 0));  // panel now at x = 2, z = 3, facing x
    auto hit = Physics::Raycast({0, 0, 3}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, child);
    // After the quarter turn the panel's 0.1 depth lies along x, so its near face is at 2 - 0.05 =
    // 1.95.
    EXPECT_NEAR(hit->distance, 1.95f, 1e-3f);

    GameObject* ground = s.world.Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    // A 10 by 10 square made of two triangles that share the diagonal from corner 0 to corner 2.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    ground->transform()->SetPosition({0, -1, 0});
    for (float dir : {-1.0f, 1.0f}) {  // both faces of the mesh stop rays
        // For dir = -1 the ray starts at y = 1 and goes down, for dir = 1 it starts at y = -3 and
        // goes up, so the ground at y = -1 is 2 away both times. The point x = z = 1 lies on the
        // shared diagonal, so a gap between the triangles would show.
        auto down = Physics::Raycast({1, -1 - dir * 2, 1}, {0, dir, 0});
        ASSERT_TRUE(down) << dir;
        EXPECT_EQ(down->gameObject, ground);
        EXPECT_NEAR(down->distance, 2.0f, 1e-3f);
        // The normal faces the side the ray came from, so it flips with dir although the
        // triangles' winding stays the same.
        EXPECT_NEAR(down->normal.y, -dir, 1e-3f);
    }
}

TEST(Raycast, BadMeshIsReportedAndCollidesWithNothing) {
    PhysicsScene s;
    GameObject* go = s.world.Create("Broken");
    // There are only two vertices, so index 5 is out of range and the triangle cannot be built.
    go->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5});
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.1f}, {0, -1, 0}));
    // The message has to name the object, so that the faulty mesh can be found in a scene with
    // many.
    EXPECT_TRUE(s.world.log().Contains("MeshCollider on 'Broken'"));
}

// A fan of rays answers what one Raycast per direction would, in every kind of scene
// a cone meets: each primitive, a mesh, colliders moving with a body, triggers kept or
// ignored, layers out of the mask, shapes around the origin, a zero direction, and
// rays that meet nothing.
TEST(Raycast, FanDistancesMatchOneRaycastPerDirection) {
    PhysicsScene s;
    // The shapes all cross y = 0.3, the height of every origin below, so the level rays of the fan
    // can meet them.
    s.Box("Wall", {0, 0.3f, 3}, {4, 1, 0.2f}, kWalls);
    s.Box("Turned", {-2.5f, 0.3f, 1.5f}, {1.5f, 1, 0.3f}, kWalls)->transform()->SetEulerAngles({0, 35, 0});
    s.Box("Glass", {2, 0.3f, 1}, {0.5f, 1, 0.5f}, kGlass);
    s.Sphere("Ball", {1, 0.3f, -2}, 0.5f, kWalls);
    s.Box("Volume", {-1, 0.3f, -1}, {1, 1, 1}, kWalls)->SetIsTrigger(true);
    s.Box("Around", {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, kWalls);  // holds the first origin
    GameObject* cart = s.world.Create("Cart");
    cart->SetLayer(kWalls);
    cart->transform()->SetPosition({-3, 0, -3});
    // Being kinematic, the cart is not pulled down by gravity during the step.
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* post = s.world.Create("Post", cart);
    post->SetLayer(kWalls);
    post->transform()->SetLocalPosition({0.5f, 0.3f, 0});
    auto* capsule = post->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2);
    GameObject* ramp = s.world.Create("Ramp");
    ramp->SetLayer(kWalls);
    ramp->AddComponent<MeshCollider>()->SetMesh({{4, -1, -4}, {4, 2, -4}, {4, 2, 4}, {4, -1, 4}}, {0, 1, 2, 0, 2, 3});
    s.world.Step();

    std::vector<Vector3> dirs;
    // 72 rays, 5 degrees apart, make a full circle. Every ninth one, at each 45 degrees, also
    // tilts upwards and is about 1.02 long, so lengths other than 1 are covered too.
    for (int a = 0; a < 72; ++a) {
        float r = float(a) * 5 * math::Deg2Rad;
        dirs.push_back({std::cos(r), a % 9 == 0 ? 0.2f : 0.0f, std::sin(r)});
    }
    dirs.push_back(Vector3(0));
    struct Case {
        Vector3 origin;
        // Also the value the fan must report for a ray that meets nothing, so with Infinity a miss
        // is infinite.
        float reach;
        int32_t mask;
        QueryTriggerInteraction triggers;
    } cases[] = {
        {{0, 0.3f, 0}, 8, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{0.5f, 0.3f, -0.5f}, 8, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{0.5f, 0.3f, -0.5f}, 8, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{0.5f, 0.3f, -0.5f}, 8, 1 << kWalls, QueryTriggerInteraction::Ignore},
        {{0.5f, 0.3f, -0.5f}, 1.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{-1, 0.3f, 1}, Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{30, 0.3f, 30}, 5, Physics::AllLayers, QueryTriggerInteraction::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "origin " << c.origin.x << "," << c.origin.z << " reach " << c.reach
                                        << " mask " << c.mask << " triggers " << int(c.triggers));
        std::vector<float> fan;
        Physics::RaycastDistances(c.origin, dirs, c.reach, LayerMask(c.mask), c.triggers, fan);
        ASSERT_EQ(fan.size(), dirs.size());
        int hits = 0;
        for (size_t i = 0; i < dirs.size(); ++i) {
            auto one = Physics::Raycast(c.origin, dirs[i], c.reach, LayerMask(c.mask), c.triggers);
            hits += one.has_value();
            // Mesh hits may differ by a small rounding error between the two calls. Everything
            // else, misses included, must be exactly equal.
            if (one && one->collider->Kind() == ColliderKind::Mesh) {
                EXPECT_NEAR(fan[i], one->distance, 1e-4f) << "ray " << i;
            } else {
                EXPECT_EQ(fan[i], one ? one->distance : c.reach) << "ray " << i;
            }
        }
        // From (30, 30) no shape is within 5, so that case is all misses. The others must hit
        // something, or the comparison could pass on misses alone.
        if (c.origin.x < 10) {
            EXPECT_GT(hits, 0);
        }
    }
}

// Query-only colliders (hit boxes) live apart from the simulated world; every query
// still finds them on their layer, also right after their layer changed, and not
// outside the mask.
TEST(Raycast, EveryQueryFindsQueryOnlyCollidersOnTheirCurrentLayer) {
    enum class Query { Ray, RayAll, Fan, Sphere };
    for (Query q : {Query::Ray, Query::RayAll, Query::Fan, Query::Sphere}) {
        for (bool layerChanged : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "query " << int(q) << (layerChanged ? " after a layer change" : ""));
            PhysicsScene s;
            // The changed case starts on kGlass and is moved to kWalls after the step, so both
            // variants end on kWalls and share the last two checks.
            BoxCollider* box = s.Box("HitBox", {0, 0, 5}, {1, 1, 1}, layerChanged ? kGlass : kWalls);
            box->SetQueryOnly(true);
            s.world.Step();
            auto found = [&](int32_t mask) {
                switch (q) {
                    case Query::Ray: return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, mask).has_value();
                    case Query::RayAll: return !Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, mask).empty();
                    case Query::Fan: {
                        std::vector<float> d;
                        Physics::RaycastDistances({0, 0, 0}, {{0, 0, 1}}, 20, mask, QueryTriggerInteraction::Collide, d);
                        // A miss reports the reach of 20, so a smaller value means a hit; the near
                        // face is at 4.5.
                        return d[0] < 20;
                    }
                    // The sphere spans z = 3 to 5 and the box begins at 4.5, so they overlap.
                    case Query::Sphere: return !Physics::OverlapSphere({0, 0, 4}, 1, mask).empty();
                }
                return false;
            };
            if (layerChanged) {
                // Shows that the box is not yet found on kWalls, so the hit below can only come
                // from the layer change.
                EXPECT_FALSE(found(1 << kWalls));
                box->gameObject()->SetLayer(kWalls);
            }
            // No step follows the layer change; the query has to pick up the new layer by itself.
            EXPECT_TRUE(found(1 << kWalls));
            EXPECT_FALSE(found(1 << kGlass));
        }
    }
}

}  // namespace
}  // namespace engine::testing
