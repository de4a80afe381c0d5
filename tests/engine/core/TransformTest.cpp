/*
 * Checks the transform hierarchy with hand-worked numbers: world and local poses, re-parenting,
 * child order, path lookup and Euler angles. Tests build a few objects in a World and read the
 * results at once, without stepping it. A seeded random generator is tested here as well.
 */
#include <gtest/gtest.h>

#include "World.h"

using namespace engine;

namespace {

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPoseComposesThroughParents) {
    engine::testing::World w;
    auto* p = w.Create("p");
    auto* c = w.Create("c", p);
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(math::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    c->transform()->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
    ExpectNear(c->transform()->position(), {12, 0, 0});
    // Forward keeps length 1 although the parent's scale is 2.
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    c->transform()->SetPosition({10, 0, -4});
    // The world offset from the parent is {0, 0, -4}. Undoing the yaw of 90 turns -Z into +X, and
    // dividing by the scale of 2 leaves {2, 0, 0}.
    ExpectNear(c->transform()->localPosition(), {2, 0, 0});
    ExpectNear(p->transform()->InverseTransformPoint(p->transform()->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, SetParentKeepsWorldPoseUnlessAskedNotTo) {
    engine::testing::World w;
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    a->transform()->SetPosition({5, 0, 0});
    b->transform()->SetPosition({1, 1, 1});
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {1, 1, 1});
    // The world x of 1 less the parent's 5 gives -4.
    ExpectNear(b->transform()->localPosition(), {-4, 1, 1});
    // With false the local values are kept, so {-4, 1, 1} now counts as the world position.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-4, 1, 1});
    EXPECT_EQ(w->RootObjects().back(), b);
    // No cycles.
    b->transform()->SetParent(a->transform());
    // a is already b's parent, so this request must be refused with a log entry and leave a as a
    // root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(w.log().Contains("descendant"));
}

TEST(Transform, ChildOrderAndPathLookup) {
    engine::testing::World w;
    auto* root = w.Create("Holder");
    auto* unlock = w.Create("Unlock", root);
    w.Create("Lock", root);
    auto* avatar = w.Create("Avatar", unlock);
    EXPECT_EQ(root->transform()->Find("Unlock/Avatar"), avatar->transform());
    EXPECT_EQ(root->transform()->Find("Unlock/Nope"), nullptr);
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "Lock");
    // Unlock moves behind Lock, so the two swap indices 0 and 1.
    unlock->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(1), unlock->transform());
    EXPECT_EQ(unlock->transform()->GetSiblingIndex(), 1);
}

TEST(Transform, EulerAnglesRoundTripAndLookAt) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 0}, {10, 200, 30}, {0, 270, 0}};
    for (const Vector3& e : cases) {
        Quaternion q = math::Euler(e);
        // Compares rotations, not angles, since different Euler triples can describe the same
        // rotation.
        Quaternion back = math::Euler(math::EulerAngles(q));
        EXPECT_LT(math::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    engine::testing::World w;
    auto* go = w.Create();
    go->transform()->LookAt({0, 0, -5});
    ExpectNear(go->transform()->forward(), {0, 0, -1});
    // Facing -Z from the origin is a half turn about Y.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 180.0f, 1e-3f);
}

TEST(Random, SameSeedSameSequenceAndRangesStayInBounds) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
    bool sawMin = false, sawMax = false;
    // Enough draws to expect both ends of 1 to 3 to turn up; the fixed seed makes every run draw
    // the same values.
    for (int i = 0; i < 2000; ++i) {
        int v = a.RangeInclusive(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawMin |= v == 1;
        sawMax |= v == 3;
        // The whole-number Range leaves out its upper bound, unlike RangeInclusive; the float form
        // below may reach it.
        int x = a.Range(0, 4);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 4);
        float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
