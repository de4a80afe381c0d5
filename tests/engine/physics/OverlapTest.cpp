/*
 * Checks what sphere overlap queries return and how a capsule collider measures in the world. The
 * overlap tests place colliders at chosen distances, on another layer and on a body's child, then
 * compare the result by order or by count. The capsule test reads the world measurements first and
 * then casts rays at the same shape, so the reported numbers and the surface hit have to agree.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace engine::testing {
namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    return out;
}

TEST(OverlapSphere, ReturnsTheCollidersInsideNearestFirstThenById) {
    PhysicsScene s;
    s.Box("B-far", {3, 0, 0}, {1, 1, 1});            // face at 2.5: inside a 3 m sphere
    s.Sphere("A-near", {1, 0, 0}, 0.25f);
    s.Box("Outside", {5, 0, 0}, {1, 1, 1});          // face at 4.5
    s.Sphere("D-twin", {0, 0, -2}, 0.5f);             // same distance as C, created later
    s.Sphere("C-twin", {0, 0, 2}, 0.5f);
    s.Box("Touching", {0, 3.4f, 0}, {1, 1, 1});       // face at 2.9
    s.Box("Other layer", {0, -1, 0}, {1, 1, 1}, 9);

    // Nearest surfaces lie at 0.75, 1.5, 1.5, 2.5 and 2.9. The twins tie and the one made first
    // leads; sorting ties by name would swap them.
    auto expected = std::vector<std::string>{"A-near", "D-twin", "C-twin", "B-far", "Touching"};
    // The box on layer 9 has its top face only 0.5 away, so it would head the list if the mask let
    // it in.
    auto mask = LayerMask(~(1 << 9));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3, mask)), expected);
    // Same answer after stepping and asking again: the order is not the broadphase's.
    s.world.Step(3);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3, mask)), expected);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3).size(), 6u) << "all layers by default";
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1).empty());
}

TEST(OverlapSphere, FindsBodyCollidersOnChildrenAndCapsules) {
    PhysicsScene s;
    GameObject* crate = s.world.Create("Crate");
    crate->transform()->SetPosition({0, 0, 4});
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* lid = s.world.Create("Lid", crate);
    lid->transform()->SetLocalPosition({0, 1, 0});
    auto* lidBox = lid->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<BoxCollider>();
    EXPECT_EQ(lidBox->attachedRigidbody(), crate->GetComponent<Rigidbody>());

    GameObject* guard = s.world.Create("Guard");
    guard->transform()->SetPosition({4, 0, 0});
    guard->AddComponent<CapsuleCollider>();

    auto near = Physics::OverlapSphere({0, 1, 4}, 0.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], lidBox);
    // The boxes meet at y = 0.5, halfway between their centres at 0 and 1, so a sphere there
    // touches both.
    auto both = Physics::OverlapSphere({0, 0.5f, 4}, 0.1f);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({0, -0.2f, 4}, 0.1f), std::vector<Collider*>{body});
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0.9f, 0}, 0.1f)), std::vector<std::string>{"Guard"});
    EXPECT_TRUE(Physics::OverlapSphere({4, 1.2f, 0}, 0.1f).empty()) << "above the capsule's top at y = 1";
}

TEST(CapsuleCollider, WorldPointsFollowScaleAndDirection) {
    PhysicsScene s;
    GameObject* go = s.world.Create("Spy");
    go->transform()->SetPosition({1, 0, 0});
    go->transform()->SetLocalScale({2, 3, 2});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetCenter({0, 1, 0});
    c->SetRadius(0.25f);
    c->SetHeight(2);
    // Along y the height is 2 * 3 = 6 and the radius 0.25 * 2 = 0.5. The centre offset scales too,
    // to y = 3, which puts the ends at 3 + 3 and 3 - 3.
    EXPECT_FLOAT_EQ(c->WorldRadius(), 0.5f);
    EXPECT_FLOAT_EQ(c->WorldHeight(), 6.0f);
    EXPECT_NEAR(glm::distance(c->WorldCenter(), Vector3(1, 3, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(c->WorldTop(), Vector3(1, 6, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(c->WorldBottom(), Vector3(1, 0, 0)), 0, 1e-5f);
    c->SetDirection(2);  // along z: height 2 * 2, radius 0.25 * max(2, 3)
    EXPECT_FLOAT_EQ(c->WorldHeight(), 4.0f);
    EXPECT_FLOAT_EQ(c->WorldRadius(), 0.75f);
    c->SetHeight(0.1f);  // never shorter than its two caps
    EXPECT_FLOAT_EQ(c->WorldHeight(), 1.5f);
    auto hit = Physics::Raycast({1, 3, 5}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - 0.75f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, 1, 1e-4f);
    c->SetHeight(4);  // 8 m long along z: the ray meets the side wall
    // The ray runs 0.2 above the axis at y = 3, which gives the square root below. At z = 2.5 it
    // is still on the straight wall, since the caps start at 4 - 0.75 = 3.25.
    auto side = Physics::Raycast({5, 3.2f, 2.5f}, {-1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, 1 + std::sqrt(0.75f * 0.75f - 0.2f * 0.2f), 1e-4f);
    EXPECT_NEAR(side->normal.y, 0.2f / 0.75f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({5, 3.8f, 0}, {-1, 0, 0})) << "passes above";
}

}  // namespace
}  // namespace engine::testing
