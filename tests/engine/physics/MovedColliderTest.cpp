// Queries between moves: the world re-syncs only the colliders under transforms that
// moved, so each way a transform can move (itself, an ancestor, a re-parent, a body
// carrying child colliders) must reach the next query without a physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/CopyFields.h"

namespace engine::testing {
namespace {

// A ray along +z at height y = 1, starting at x.
std::string HitAlong(float x) {
    auto hit = Physics::Raycast({x, 1, -10}, {0, 0, 1}, 30);
    return hit ? hit->gameObject->name : "";
}

struct Rig {
    PhysicsScene s;
    GameObject* holder = s.world.Create("Holder");
    GameObject* arm = s.world.Create("Arm", holder);
    GameObject* hand = s.world.Create("Hand", arm);
    GameObject* elsewhere = s.world.Create("Elsewhere");

    Rig() {
        // Static scenery the rays pass by, so the world holds more than the moving part.
        for (int i = 0; i < 20; ++i) s.Box("Post" + std::to_string(i), {float(40 + i * 3), 1, 0}, {1, 2, 1});
        hand->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        hand->transform()->SetLocalPosition({0, 1, 0});
        elsewhere->transform()->SetPosition({-6, 0, 0});
        s.world.Step(1);
    }
};

TEST(MovedCollider, EveryWayOfMovingReachesTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> move;
        float newX;
    };
    const std::vector<Case> cases = {
        {"the collider's own transform", [](Rig& r) { r.hand->transform()->SetPosition({5, 1, 0}); }, 5},
        {"its parent", [](Rig& r) { r.arm->transform()->SetLocalPosition({-3, 0, 0}); }, -3},
        {"the root two levels up", [](Rig& r) { r.holder->transform()->SetPosition({7, 0, 0}); }, 7},
        {"the root turned about the hand's offset",
         [](Rig& r) {
             r.arm->transform()->SetLocalPosition({0, 0, 0});
             r.hand->transform()->SetLocalPosition({2, 1, 0});
             r.holder->transform()->SetRotation(math::Euler(0, 180, 0));
         },
         -2},
        {"a re-parent that keeps the local pose",
         [](Rig& r) { r.arm->transform()->SetParent(r.elsewhere->transform(), false); }, -6},
        {"a move right after an unrelated query",
         [](Rig& r) {
             (void)Physics::Raycast({100, 1, -10}, {0, 0, 1}, 30);
             r.arm->transform()->SetLocalPosition({9, 0, 0});
         },
         9},
    };
    for (const Case& c : cases) {
        Rig r;
        ASSERT_EQ(HitAlong(0), "Hand") << c.what << " (before)";
        c.move(r);
        EXPECT_EQ(HitAlong(0), "") << c.what << ": still hit where it was";
        EXPECT_EQ(HitAlong(c.newX), "Hand") << c.what << ": not hit where it went";
    }
}

// Many small moves with a query between each, as an arm's aiming does between rays.
TEST(MovedCollider, InterleavedMovesAndQueriesAgreeEveryTime) {
    Rig r;
    for (int i = 0; i < 12; ++i) {
        float x = float(i % 4) * 2.0f;
        r.arm->transform()->SetLocalPosition({x, 0, 0});
        ASSERT_EQ(HitAlong(x), "Hand") << "step " << i;
        if (x != 0) {
            ASSERT_EQ(HitAlong(0), "") << "step " << i;
        }
        auto found = Physics::OverlapSphere({x, 1, 0}, 0.2f);
        ASSERT_EQ(found.size(), 1u) << "step " << i;
    }
}

// A collider whose move is waiting for the next sync may go before it: its object freed,
// the collider removed or switched off, a new one made in its place. The next query must
// find what is there and nothing of what went.
TEST(MovedCollider, AColliderThatGoesWithItsMoveQueuedLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> go;
        const char* found;  // at the arm's new place
    };
    const std::vector<Case> cases = {
        {"its object destroyed now", [](Rig& r) { r.s.world->DestroyImmediate(r.hand); }, ""},
        {"its collider destroyed now",
         [](Rig& r) { r.s.world->DestroyImmediate(r.hand->GetComponent<BoxCollider>()); }, ""},
        {"its collider switched off", [](Rig& r) { r.hand->GetComponent<BoxCollider>()->SetEnabled(false); }, ""},
        {"its object destroyed and another made at once",
         [](Rig& r) {
             r.s.world->DestroyImmediate(r.hand);
             GameObject* again = r.s.world.Create("Again", r.arm);
             again->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
             again->transform()->SetLocalPosition({0, 1, 0});
         },
         "Again"},
        {"its collider switched off and on", [](Rig& r) {
             auto* box = r.hand->GetComponent<BoxCollider>();
             box->SetEnabled(false);
             box->SetEnabled(true);
         }, "Hand"},
    };
    for (const Case& c : cases) {
        Rig r;
        r.arm->transform()->SetLocalPosition({4, 0, 0});  // queued for the next sync
        c.go(r);
        const std::string there = HitAlong(4);
        EXPECT_EQ(there, c.found) << c.what;
        EXPECT_EQ(HitAlong(0), "") << c.what;
        r.arm->transform()->SetLocalPosition({-4, 0, 0});
        EXPECT_EQ(HitAlong(-4), there) << c.what << ", moved again";
        r.s.world.Step(2);
        EXPECT_EQ(HitAlong(-4), there) << c.what << ", after steps";
    }
}

// A hit box (query-only) keeps its place in its tree while it moves a little, and takes a
// new one when it moves far: every query must still find it exactly where it is now, and
// never where it was. Rays graze its faces from both sides after each move.
TEST(MovedCollider, AHitBoxIsFoundExactlyWhereItIsAfterSmallAndLargeMoves) {
    PhysicsScene s;
    for (int i = 0; i < 20; ++i) s.Box("Post" + std::to_string(i), {float(40 + i * 3), 1, 0}, {1, 2, 1});
    GameObject* bone = s.world.Create("Bone");
    auto* box = bone->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 0.2f, 0.2f});
    box->SetIsTrigger(true);
    box->SetQueryOnly(true);
    bone->transform()->SetPosition({0, 1, 0});
    s.world.Step(1);
    auto rayHits = [](float x) { return Physics::Raycast({x, 1, -10}, {0, 0, 1}, 30).has_value(); };
    auto fanHits = [](float x) {
        std::vector<float> out;
        Physics::RaycastDistances({x, 1, -10}, {{0, 0, 1}, {0, 0, -1}}, 30, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide, out);
        return out[0] < 30;
    };
    auto sphereHits = [](float x) { return !Physics::OverlapSphere({x, 1, 0}, 0.01f).empty(); };
    float x = 0;
    for (float step : {0.03f, 0.03f, 0.03f, -0.05f, 0.5f, 0.02f, -1.2f, 0.04f}) {
        x += step;
        bone->transform()->SetPosition({x, 1, 0});
        SCOPED_TRACE("at x = " + std::to_string(x));
        for (float inside : {x - 0.09f, x, x + 0.09f}) {
            EXPECT_TRUE(rayHits(inside));
            EXPECT_TRUE(fanHits(inside));
            EXPECT_TRUE(sphereHits(inside));
        }
        for (float outside : {x - 0.12f, x + 0.12f, x - step}) {
            if (std::abs(outside - x) < 0.11f) continue;  // a short step back lands inside
            EXPECT_FALSE(rayHits(outside));
            EXPECT_FALSE(fanHits(outside));
            EXPECT_FALSE(sphereHits(outside));
        }
    }
}

// A hit box that moves keeps its shape without the world reading its collider again, unless
// something else changed with the move: its world scale, its centre, its layer, or a
// field written straight into it (as a reflector does).
TEST(MovedCollider, AHitBoxMovedWithAnotherChangeIsFoundAsItIsNow) {
    struct Case {
        const char* what;
        std::function<void(PhysicsScene& s, GameObject* holder, BoxCollider* box)> change;
        float near, far;  // the box's extent along x afterwards
        int layer;
    };
    const std::vector<Case> cases = {
        {"the parent scaled", [](PhysicsScene&, GameObject* h, BoxCollider*) { h->transform()->SetLocalScale({3, 1, 1}); },
         -0.3f, 0.3f, 0},
        {"the centre moved", [](PhysicsScene&, GameObject*, BoxCollider* b) { b->SetCenter({0.2f, 0, 0}); }, 0.1f, 0.3f,
         0},
        {"the layer changed", [](PhysicsScene&, GameObject*, BoxCollider* b) { b->gameObject()->SetLayer(5); }, -0.1f,
         0.1f, 5},
        {"fields written by a reflector",
         [](PhysicsScene& s, GameObject*, BoxCollider* b) {
             auto* model = s.world.Create("Model")->AddComponent<BoxCollider>();
             model->SetSize({0.6f, 0.2f, 0.2f});
             model->SetCenter({0.1f, 0, 0});
             model->SetIsTrigger(true);
             model->SetQueryOnly(true);
             model->transform()->SetPosition({0, 50, 0});
             (void)Physics::Raycast({0, 1, -10}, {0, 0, 1}, 30);  // the model is in place
             CopyReflectedFields(*model, *b);
         },
         -0.2f, 0.4f, 0},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject* holder = s.world.Create("Holder");
        GameObject* bone = s.world.Create("Bone", holder);
        auto* box = bone->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        box->SetQueryOnly(true);
        holder->transform()->SetPosition({0, 1, 0});
        s.world.Step(1);
        c.change(s, holder, box);
        // Queried (what a change asks for is synced), then moved a little, as a bone is
        // every frame, and queried again: that sync sees only the move.
        (void)Physics::Raycast({0, 1, -10}, {0, 0, 1}, 30);
        bone->transform()->SetLocalPosition({0.0001f, 0, 0});
        auto hits = [&](float x) {
            return Physics::Raycast({x, 1, -10}, {0, 0, 1}, 30, LayerMask(1u << c.layer), QueryTriggerInteraction::Collide)
                .has_value();
        };
        EXPECT_TRUE(hits(c.far - 0.03f)) << c.what << ": inside its far side";
        EXPECT_FALSE(hits(c.far + 0.03f)) << c.what << ": beyond its far side";
        EXPECT_TRUE(hits(c.near + 0.03f)) << c.what << ": inside its near side";
        EXPECT_FALSE(hits(c.near - 0.03f)) << c.what << ": before its near side";
    }
}

// A kinematic body carries colliders on its children; moving the body moves them all.
TEST(MovedCollider, ABodyMovedByCodeCarriesItsChildColliders) {
    PhysicsScene s;
    GameObject* body = s.world.Create("Body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* left = s.world.Create("Left", body);
    left->transform()->SetLocalPosition({-1, 1, 0});
    left->AddComponent<SphereCollider>()->SetRadius(0.4f);
    GameObject* right = s.world.Create("Right", body);
    right->transform()->SetLocalPosition({1, 1, 0});
    right->AddComponent<SphereCollider>()->SetRadius(0.4f);
    s.world.Step(1);
    ASSERT_EQ(HitAlong(-1), "Left");
    ASSERT_EQ(HitAlong(1), "Right");

    body->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(HitAlong(-1), "");
    EXPECT_EQ(HitAlong(9), "Left");
    EXPECT_EQ(HitAlong(11), "Right");
    right->transform()->SetLocalPosition({3, 1, 0});
    EXPECT_EQ(HitAlong(11), "");
    EXPECT_EQ(HitAlong(13), "Right");
    s.world.Step(2);
    EXPECT_EQ(HitAlong(13), "Right") << "a physics step keeps what the queries saw";
}

// A collider removed and another added on the same transform keep the watch sound.
TEST(MovedCollider, AColliderReAddedOnAMovedObjectIsFoundWhereItIs) {
    Rig r;
    r.hand->GetComponent<BoxCollider>()->SetEnabled(false);
    r.holder->transform()->SetPosition({4, 0, 0});
    EXPECT_EQ(HitAlong(4), "");
    r.hand->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(HitAlong(4), "Hand");
    r.holder->transform()->SetPosition({-4, 0, 0});
    EXPECT_EQ(HitAlong(4), "");
    EXPECT_EQ(HitAlong(-4), "Hand");
    r.s.world->DestroyImmediate(r.hand);
    r.holder->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(HitAlong(0), "");
}

}  // namespace
}  // namespace engine::testing
