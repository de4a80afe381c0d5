/*
 * Queries the navmesh without any agent: paths, nearest points and straight-line walks, checked
 * against distances that follow from the sizes of the boxes in NavScene. The NavMesh calls are
 * static and take no world, so a test sets up its world and navigation system before it asks. When
 * geometry changes after the first query, the update has to be stepped to its end before the next
 * answer is compared.
 */
#include <gtest/gtest.h>

#include "NavScene.h"

namespace engine::testing {
namespace {

TEST(NavMeshPath, GoesAroundAnObstacleAndIsComplete) {
    NavScene s;
    s.Wall();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), Vector3(0, 0, -5)), 0, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), Vector3(0, 0, 5)), 0, 0.2f);
    // It rounds an end of the wall, kept off it by the agent radius.
    bool rounds = false;
    // The wall ends at x = -6 and 6, so a corner at 6.2 or beyond, close to z = 0, lies past an
    // end with room to spare.
    for (const Vector3& c : path.corners) rounds |= std::abs(c.x) >= 6.2f && std::abs(c.z) < 1.5f;
    EXPECT_TRUE(rounds);
    EXPECT_NEAR(path.Length(), CornerSum(path.corners), 1e-4f);
    // Two straight legs from z = -5 and z = 5 to a point at x = 6.5 on the wall's line are 8.2 m
    // each, 16.4 m together. With the tolerance the path must exceed 15.9 m, well over the direct
    // 10 m.
    EXPECT_GT(path.Length(), 2 * std::sqrt(6.5f * 6.5f + 5 * 5) - 0.5f);
    EXPECT_GT(s.nav->PolygonCount(), 0);
}

TEST(NavMeshPath, StatusTellsCompletePartialAndInvalid) {
    struct Case {
        Vector3 to;
        NavMeshPathStatus status;
        bool found;
    } cases[] = {
        {{8, 0, 8}, NavMeshPathStatus::PathComplete, true},
        {{23, 0, 0}, NavMeshPathStatus::PathPartial, true},    // the island
        {{0, 0, 60}, NavMeshPathStatus::PathInvalid, false},   // nowhere near the navmesh
        {{-8, 6, -4}, NavMeshPathStatus::PathInvalid, false},  // high above the floor
    };
    NavScene s;
    s.Wall();
    s.Island();
    for (const Case& c : cases) {
        NavMeshPath path;
        EXPECT_EQ(NavMesh::CalculatePath({-8, 0, -8}, c.to, path), c.found) << c.to.x << "," << c.to.z;
        EXPECT_EQ(path.status, c.status) << c.to.x << "," << c.to.z;
        if (c.status == NavMeshPathStatus::PathPartial) {
            // Ends at the floor's edge nearest the island.
            EXPECT_NEAR(path.corners.back().x, 9.5f, 0.4f);
            EXPECT_NEAR(path.corners.back().z, 0, 0.5f);
        }
        if (!c.found) {
            EXPECT_TRUE(path.corners.empty());
        }
    }
    // The island is walkable in itself. It is only cut off from the floor, so a path with both
    // ends on it is complete.
    NavMeshPath onIsland;
    EXPECT_TRUE(NavMesh::CalculatePath({22, 0, 1}, {24, 0, -1}, onIsland));
    EXPECT_EQ(onIsland.status, NavMeshPathStatus::PathComplete);
}

TEST(NavMeshPath, RebuildsWhenStaticGeometryChanges) {
    NavScene s;
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u) << "open floor: a straight line";

    // A change is built into the navmesh over the next frames, a tile a frame.
    auto settle = [&] {
        // Queues the change first; otherwise the loop could find nothing pending and leave at
        // once.
        s.nav->EnsureBuilt();
        for (int i = 0; i < 100 && s.nav->PendingTiles() > 0; ++i) s.world.Step();
    };
    BoxCollider* wall = s.Wall();
    settle();
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_GT(path.corners.size(), 2u);

    wall->SetEnabled(false);
    settle();
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);

    // Only layers in the scene's walkable mask count.
    wall->SetEnabled(true);
    wall->gameObject()->SetLayer(9);
    GameObject* settings = s.world.Create("Navigation");
    // The mask has every bit but 9 set, so the wall on layer 9 no longer counts while the floor on
    // layer 0 still does. The path is straight again though the wall's collider is enabled.
    settings->AddComponent<NavMeshSettings>()->walkableMask = LayerMask(~(1 << 9));
    settle();
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(s.nav->settings().walkableMask, ~(1 << 9));
}

TEST(NavMesh, SamplePositionSnapsToTheSurfaceWithinReach) {
    NavScene s;
    s.Wall();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.0f, -4}, hit, 2));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 5, -4}, hit, 2));
    // The same hit object held a success a moment ago, so a failed query has to reset its flag.
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.2f}, hit, 2)) << "inside the wall: nearest free floor";
    // The wall's faces are at z = -0.5 and 0.5, and the nearest free point keeps a further margin
    // of over 0.4 m from them.
    EXPECT_GT(std::abs(hit.position.z), 0.9f);

    // Raycast returns true when something blocks the walk, and the hit then tells where it ended,
    // here short of the wall's face at z = -0.5.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit)) << "the wall cuts the straight walk";
    EXPECT_NEAR(hit.position.z, -1.0f, 0.3f);
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, -5}, {8, 0, -5}, hit));
}

TEST(NavMesh, EmptySceneHasNoPaths) {
    World world;
    // With no collider in the world there is nothing to build a navmesh from, so the query must
    // fail cleanly with an invalid status.
    world->AddSubsystem<NavigationSystem>();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace engine::testing
