/*
 * Builds a route with three child objects and checks that the patrol path picks up children added
 * after it, reporting them as world positions.
 */
#include <gtest/gtest.h>

#include "game/Control/PatrolPath.h"
#include "World.h"
#include "engine/core/Transform.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

TEST(PatrolPath, WaypointsAreTheChildrenInChildOrderAndTheDrawingOrderWraps) {
    engine::testing::World w;
    auto* route = w.Create("Route");
    // Off the origin, so that a waypoint returned in local instead of world space would fail the
    // checks below.
    route->transform()->SetPosition({10, 0, 0});
    auto* path = route->AddComponent<Control::PatrolPath>();
    EXPECT_EQ(path->WaypointCount(), 0);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(3, 0, 5)})
        w.Create("WP", route)->transform()->SetLocalPosition(p);
    route->transform()->GetChild(2)->SetSiblingIndex(0);  // child order, not creation order, counts

    ASSERT_EQ(path->WaypointCount(), 3);
    // The child created last now comes first: local (3, 0, 5) plus the route's x of 10.
    EXPECT_EQ(path->GetWaypoint(0), Vector3(13, 0, 5));
    EXPECT_EQ(path->GetWaypoint(1), Vector3(10, 0, 0));
    EXPECT_EQ(path->GetWaypoint(2), Vector3(10, 0, 5));
    EXPECT_EQ(path->GetWaypoint(3), Vector3(10, 0, 0)) << "no such waypoint: the route's own position";
    EXPECT_EQ(path->GetNextIndex(0), 1);
    EXPECT_EQ(path->GetNextIndex(1), 2);
    EXPECT_EQ(path->GetNextIndex(2), 0);
}

}  // namespace
