/*
 * Walks agents over the flat floor of NavScene and compares where they are after a given simulated
 * time with distances worked out by hand. Each test places an agent, sets its motion values, gives
 * it a destination and then steps the world, since movement happens in the steps. Path, velocity
 * and remaining distance are read between steps to check arrival, braking, pausing and stopping
 * short. The last test covers places off the navmesh, where calls return false and leave a message
 * in the world's log.
 */
#include <gtest/gtest.h>

#include "NavScene.h"

namespace engine::testing {
namespace {

TEST(NavMeshAgent, ReachesItsDestinationAtItsSpeed) {
    NavScene s;
    NavMeshAgent* agent = s.Agent({-5, 0, -5});
    agent->SetSpeed(4);
    // At 1000 m/s² the agent reaches 4 m/s in 0.004 s, so distance is practically speed times
    // time: 2 s give 8 m, from x = -5 to 3, with 2 m left. The further second is more than those 2
    // m need.
    agent->SetAcceleration(1000);
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 10, 0.05f);
    s.world.StepSeconds(2);
    Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 3, 0.1f);
    EXPECT_NEAR(p.z, -5, 0.05f);
    EXPECT_NEAR(glm::length(agent->velocity()), 4, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 2, 0.1f);
    Vector3 f = agent->transform()->forward();
    EXPECT_GT(glm::dot(f, Vector3(1, 0, 0)), 0.99f) << "turned towards its motion: " << f.x << "," << f.y << "," << f.z;
    s.world.StepSeconds(1);
    p = agent->transform()->position();
    EXPECT_NEAR(glm::distance(Vector2(p.x, p.z), Vector2(5, -5)), 0, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.15f) << "on the navmesh, within a voxel of the floor";
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3(0));
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST(NavMeshAgent, AcceleratesAndBrakesWithItsAcceleration) {
    NavScene s;
    NavMeshAgent* agent = s.Agent({-5, 0, -5});
    agent->SetSpeed(4);
    agent->SetAcceleration(8);
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    s.world.StepSeconds(0.25f);
    // 0.25 s at 8 m/s² gives 2 m/s.
    EXPECT_NEAR(glm::length(agent->velocity()), 2, 0.1f);
    // 10 m at 4 m/s, plus half a second each to speed up and to brake.
    s.world.StepSeconds(2.6f);
    // Speeding up and braking take 0.5 s and 1 m each, and the 8 m between take 2 s, so the trip
    // lasts 3 s. At 2.85 s the agent is still under way, at 3.25 s it has arrived.
    EXPECT_TRUE(agent->hasPath());
    s.world.StepSeconds(0.4f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().x, 5, 0.05f);
}

TEST(NavMeshAgent, StopsWhenStoppedAndResumes) {
    NavScene s;
    NavMeshAgent* agent = s.Agent({-5, 0, -5});
    agent->SetAcceleration(1000);
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    s.world.StepSeconds(1);
    agent->SetIsStopped(true);
    Vector3 at = agent->transform()->position();
    s.world.StepSeconds(1);
    // The position was read before this second began, so the exact comparison allows no drift at
    // all, not even in the first frame after the stop.
    EXPECT_EQ(agent->transform()->position(), at);
    EXPECT_EQ(agent->velocity(), Vector3(0));
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    s.world.StepSeconds(3);
    EXPECT_NEAR(agent->transform()->position().x, 5, 0.05f);

    // A disabled agent does not move either.
    ASSERT_TRUE(agent->SetDestination({-5, 0, -5}));
    // The way back is already planned, so only the disabled state keeps the agent at x = 5.
    agent->SetEnabled(false);
    s.world.StepSeconds(1);
    EXPECT_NEAR(agent->transform()->position().x, 5, 0.05f);
}

TEST(NavMeshAgent, RemainingDistanceFollowsThePathCorners) {
    NavScene s;
    s.Wall();
    NavMeshAgent* agent = s.Agent({0, 0, -5});
    agent->SetSpeed(2);
    agent->SetAcceleration(1000);
    agent->SetStoppingDistance(1);
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    NavMeshPath planned;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, planned));
    EXPECT_NEAR(agent->remainingDistance(), planned.Length(), 1e-3f);
    EXPECT_NEAR(agent->path().Length(), planned.Length(), 1e-3f);
    EXPECT_GT(agent->remainingDistance(), 10.5f);
    s.world.StepSeconds(2);
    // 2 s at 2 m/s take 4 m off the planned length. The agent's own path shrinks with it, as the
    // next check shows, so it holds just the part still ahead.
    EXPECT_NEAR(agent->remainingDistance(), planned.Length() - 4, 0.1f);
    EXPECT_NEAR(agent->path().Length(), agent->remainingDistance(), 1e-3f);
    s.world.StepSeconds(10);
    EXPECT_NEAR(agent->remainingDistance(), 1, 0.05f) << "stops at its stopping distance";
    // Stopping short keeps the path, unlike reaching the destination in the first test, which
    // clears it.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3(0));
}

TEST(NavMeshAgent, SetDestinationOffTheMeshFailsAndWarpMoves) {
    NavScene s;
    s.Island();
    NavMeshAgent* agent = s.Agent({-5, 0, -5});
    EXPECT_FALSE(agent->SetDestination({0, 0, 60}));
    EXPECT_FALSE(agent->hasPath());
    // The island spans x = 20 to 26 and the floor ends at x = 10. A destination that can only be
    // approached is accepted, with a partial path.
    ASSERT_TRUE(agent->SetDestination({23, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // Warp drops the current path and puts the agent on the surface: the height of 0.5 m given
    // here ends near 0.
    ASSERT_TRUE(agent->Warp({23, 0.5f, 1}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.15f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->Warp({0, 0, 60}));
    EXPECT_TRUE(s.world.log().Contains("Warp to a point off the navmesh"));

    NavMeshAgent* lost = s.Agent({0, 0, 60});
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(s.world.log().Contains("SetDestination needs an active agent on a navmesh"));
}

}  // namespace
}  // namespace engine::testing
