/*
 * Checks how bodies and transforms drive each other: dynamic bodies fall, land and are thrown by
 * explosions and write their motion to the transform, while kinematic ones stay where they are put
 * and push others. The tests change a body, step the world and read positions, velocities or query
 * results back. Two of them run tables of cases, each with a function that alters the scene and a
 * flag for the expected outcome. Where gravity would blur the numbers, it is switched off for the
 * scene or for the single body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace engine::testing {
namespace {

// Makes a cube with sides of 0.5, so at rest its centre is 0.25 above the surface under it. The
// body is left dynamic; tests that need a kinematic one switch it afterwards.
GameObject* Crate(PhysicsScene& s, const std::string& name, const Vector3& pos, float mass = 1) {
    GameObject* go = s.world.Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return go;
}

TEST(Rigidbody, FallsOntoTheFloorAndDrivesItsTransform) {
    PhysicsScene s;
    // Centre at -0.5 and height 1 put the top of the floor at y = 0.
    s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Crate(s, "Crate", {0, 3, 0});
    s.world.Step(10);
    float y = crate->transform()->position().y;
    EXPECT_LT(y, 3.0f);
    // After ten steps the crate is still on its way down, so its speed must show in the body as
    // well as in the transform.
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().y, -1.0f);
    s.world.StepSeconds(3);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
}

TEST(Rigidbody, ExplosionPushesDynamicBodiesAwayAndFadesWithDistance) {
    PhysicsScene s;
    Physics::SetGravity({0, 0, 0});
    GameObject* east = Crate(s, "East", {2, 0, 0});
    GameObject* north = Crate(s, "North", {0, 0, 4});
    GameObject* far = Crate(s, "Far", {0, 0, -12});
    GameObject* heavy = Crate(s, "Heavy", {-2, 0, 0}, 10);
    // The impulse of 10 fades linearly to zero at the radius of 8: East at 2 m gets 7.5, North at
    // 4 m gets 5 and Far at 12 m gets nothing.
    for (GameObject* g : {east, north, far, heavy})
        g->GetComponent<Rigidbody>()->AddExplosionForce(10, {0, 0, 0}, 8, 0, ForceMode::Impulse);
    // Read before any step: an impulse must show in the velocity at once.
    Vector3 ve = east->GetComponent<Rigidbody>()->velocity();
    Vector3 vn = north->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(ve.x, 10 * (1 - 2.0f / 8), 1e-3f);  // impulse / mass, linear falloff
    EXPECT_NEAR(vn.z, 10 * (1 - 4.0f / 8), 1e-3f);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vector3(0)) << "outside the radius";
    // Heavy gets the same 7.5 as East but in the other direction, and its mass of 10 turns that
    // into -0.75.
    EXPECT_NEAR(heavy->GetComponent<Rigidbody>()->velocity().x, -0.75f, 1e-3f);
    s.world.Step(10);
    EXPECT_GT(east->transform()->position().x, 3.0f);
    EXPECT_GT(north->transform()->position().z, 4.5f);
    EXPECT_NEAR(north->transform()->position().x, 0, 1e-4f);
    EXPECT_EQ(far->transform()->position(), Vector3(0, 0, -12));

    // Upwards modifier lifts; a continuous force acts over the next step only.
    GameObject* lifted = Crate(s, "Lifted", {3, 0, 0});
    auto* rb = lifted->GetComponent<Rigidbody>();
    // A radius of 0 switches the falloff off, so the full 100 arrives at 3 m. With no mode given
    // it acts as a continuous force, and one step gives a mass of 1 a speed of 100 * dt.
    rb->AddExplosionForce(100, {0, 0, 0}, 0, 3);
    s.world.Step();
    Vector3 v = rb->velocity();
    EXPECT_GT(v.y, 0.1f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "centre lowered by 3 at 3 m: 45 degrees";
    EXPECT_NEAR(glm::length(v), 100 * s.world.dt, 1e-2f);
    s.world.Step();
    EXPECT_NEAR(glm::length(rb->velocity()), glm::length(v), 1e-3f);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsScene s;
    Physics::SetGravity({0, 0, 0});
    GameObject* door = Crate(s, "Door", {0, 0, 0});
    auto* rb = door->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* ball = Crate(s, "Ball", {2, 0, 0});
    // The door advances 0.05 a step and ends at x = 2, where the ball began. Both have half-widths
    // of 0.25, so they touch once the door reaches x = 1.5.
    for (int i = 1; i <= 40; ++i) {
        rb->MovePosition({i * 0.05f, 0, 0});
        s.world.Step();
        EXPECT_NEAR(door->transform()->position().x, i * 0.05f, 1e-6f) << "the simulation never moves it";
    }
    // The ray comes from behind the door and meets its rear face at 1.75, which also shows that
    // the collider kept up with the transform.
    auto hit = Physics::Raycast({-1, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, door);
    EXPECT_NEAR(hit->point.x, 2 - 0.25f, 1e-3f);
    EXPECT_GT(ball->transform()->position().x, 2.2f) << "pushed by the moving door";
}

TEST(Rigidbody, SwitchingOffKinematicHandsTheBodyToTheSimulation) {
    PhysicsScene s;
    GameObject* limb = Crate(s, "Limb", {0, 5, 0});
    auto* rb = limb->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    s.world.Step(20);
    EXPECT_EQ(limb->transform()->position(), Vector3(0, 5, 0));
    rb->AddForce({0, 0, 10}, ForceMode::VelocityChange);  // ignored while kinematic
    rb->SetIsKinematic(false);
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    // No step has run since the switch, so a force given right after it must already count.
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
    // The push along z was dropped while the body was kinematic, not stored and applied later.
    EXPECT_EQ(rb->velocity().z, 0);
    s.world.Step(10);
    EXPECT_LT(limb->transform()->position().y, 4.9f);
    EXPECT_GT(limb->transform()->position().x, 0.9f);

    rb->SetUseGravity(false);
    // Without gravity the body would still drift on at its present speed, so the velocity is
    // cleared as well.
    rb->SetVelocity({0, 0, 0});
    Vector3 at = limb->transform()->position();
    s.world.Step(10);
    EXPECT_NEAR(glm::distance(limb->transform()->position(), at), 0, 1e-4f);
}

// The field setters sync nothing themselves: the world hears of each change and applies it
// at the next step, with no velocity call or force to push it through.
TEST(Rigidbody, AFieldSetAloneTakesEffectAtTheNextStep) {
    struct Case {
        const char* what;
        // Set before the first step, so the change made by set is the only one between the two
        // runs of steps.
        bool kinematicBefore;
        std::function<void(Rigidbody&)> set;
        bool falls;
    };
    const std::vector<Case> cases = {
        {"made kinematic", false, [](Rigidbody& rb) { rb.SetIsKinematic(true); }, false},
        {"let go", true, [](Rigidbody& rb) { rb.SetIsKinematic(false); }, true},
        {"gravity off", false, [](Rigidbody& rb) { rb.SetUseGravity(false); }, false},
        {"gravity off and on again", false,
         [](Rigidbody& rb) {
             rb.SetUseGravity(false);
             // Two changes before one step: the last one must win.
             rb.SetUseGravity(true);
         },
         true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject* crate = Crate(s, "Crate", {0, 5, 0});
        auto* rb = crate->GetComponent<Rigidbody>();
        rb->SetIsKinematic(c.kinematicBefore);
        // Takes the starting state into the simulation first, so that set has to change a body
        // that is already being simulated.
        s.world.Step(1);
        const float before = crate->transform()->position().y;
        c.set(*rb);
        s.world.Step(10);
        // The margin of 0.1 is for "gravity off": the step before the change gave the crate a
        // little downward speed, which it keeps, so it sinks slightly without counting as falling.
        EXPECT_EQ(crate->transform()->position().y < before - 0.1f, c.falls) << c.what;
    }
}

TEST(Rigidbody, ChildCollidersJoinTheBodyAboveThem) {
    PhysicsScene s;
    s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = s.world.Create("Cart");
    cart->transform()->SetPosition({0, 4, 0});
    cart->AddComponent<Rigidbody>();
    // Starts as a box of its own, with its centre 0.5 below the cart's and no body above it.
    BoxCollider* wheel = s.Box("Wheel", {0, 3.5f, 0}, {1, 1, 1});
    s.world.Step();
    EXPECT_EQ(wheel->attachedRigidbody(), nullptr);
    wheel->transform()->SetParent(cart->transform());  // now it rides with the cart
    // The new body is known as soon as the parent changes, with no step in between.
    EXPECT_EQ(wheel->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    s.world.StepSeconds(3);
    // The cart has no collider of its own. The wheel is 1 high and hangs 0.5 below it, so with its
    // underside on the floor the wheel's centre is at 0.5 and the cart's at 1.
    EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.05f) << "rests on the wheel";
    EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.05f);
    auto hit = Physics::Raycast({5, 0.5f, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    // The hit names the child's collider even though the body that moves it belongs to the cart.
    EXPECT_EQ(hit->collider, wheel);
    EXPECT_NEAR(hit->distance, 4.5f, 0.05f);
}

// A body with no collider keeps no box in the broadphase, so a crowd of bare animated bones
// costs queries nothing; a body with colliders must keep its box however it got them, moved
// or not, so rays find it and crates land on it.
TEST(Rigidbody, RaysAndCratesMeetABodyExactlyWhileItHasColliders) {
    struct Case {
        const char* what;
        bool kinematic;
        std::function<void(PhysicsScene&, GameObject& shelf)> build;
        // Whether the ray, the overlap query and the falling crate should all meet the shelf.
        bool solid;
    };
    // Adds the board as a child with a collider but no body, so it belongs to the shelf's body.
    auto board = [](PhysicsScene& s, GameObject& shelf) {
        GameObject* b = s.world.Create("Board", &shelf);
        b->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
        return b;
    };
    const std::vector<Case> cases = {
        {"a still kinematic body with a collider of its own", true,
         [](PhysicsScene&, GameObject& shelf) { shelf.AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2}); }, true},
        {"a still kinematic body with a child collider", true,
         [&](PhysicsScene& s, GameObject& shelf) { board(s, shelf); }, true},
        {"a still kinematic body put back into the world by a change of mass", true,
         [&](PhysicsScene& s, GameObject& shelf) {
             board(s, shelf);
             s.world.Step();
             // The step before makes the shelf part of the running world, and the one after
             // carries the new mass in. The child collider must survive both.
             shelf.GetComponent<Rigidbody>()->SetMass(3);
             s.world.Step();
         },
         true},
        {"a kinematic body with no collider", true, [](PhysicsScene&, GameObject&) {}, false},
        {"a kinematic body whose collider came after a step", true,
         [&](PhysicsScene& s, GameObject& shelf) {
             s.world.Step();
             board(s, shelf);
         },
         true},
        {"a kinematic body whose only collider went", true,
         [&](PhysicsScene& s, GameObject& shelf) {
             GameObject* b = board(s, shelf);
             s.world.Step();
             b->GetComponent<BoxCollider>()->SetEnabled(false);
         },
         false},
        {"a kinematic body whose collider went and came back", true,
         [&](PhysicsScene& s, GameObject& shelf) {
             GameObject* b = board(s, shelf);
             s.world.Step();
             b->GetComponent<BoxCollider>()->SetEnabled(false);
             // Lets the world take the loss of the collider in before it returns; without this
             // step the two changes would fall together.
             s.world.Step();
             b->GetComponent<BoxCollider>()->SetEnabled(true);
         },
         true},
        {"a weightless dynamic body with no collider", false, [](PhysicsScene&, GameObject&) {}, false},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        GameObject* shelf = s.world.Create("Shelf");
        shelf->transform()->SetPosition({0, 2, 0});
        auto* rb = shelf->AddComponent<Rigidbody>();
        rb->SetIsKinematic(c.kinematic);
        // Keeps the dynamic case hanging at y = 2 like the kinematic ones, so the same checks
        // serve every row.
        rb->SetUseGravity(false);
        c.build(s, *shelf);
        // Several cases end build without a step, so the queries must see the latest colliders by
        // themselves.
        auto hit = Physics::Raycast({5, 2, 0}, {-1, 0, 0}, 10);
        EXPECT_EQ(hit.has_value(), c.solid) << c.what;
        EXPECT_EQ(!Physics::OverlapSphere({0, 2, 0}, 0.5f).empty(), c.solid) << c.what;
        GameObject* crate = Crate(s, "Crate", {0, 4, 0});
        s.world.StepSeconds(2);
        // The board's top is at 2 + 0.1 and the crate's half-height is 0.25, giving 2.35. With
        // nothing solid there the crate falls on to the floor and rests at 0.25.
        EXPECT_NEAR(crate->transform()->position().y, c.solid ? 2.35f : 0.25f, 0.05f) << c.what;
    }
}

TEST(Rigidbody, IgnoredLayerPairsPassThrough) {
    PhysicsScene s;
    s.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
    GameObject* ghost = Crate(s, "Ghost", {0, 1, 0});
    ghost->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since a pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    s.world.StepSeconds(1);
    // The floor's underside is at -1, so a centre below that means the crate went right through.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
}

}  // namespace
}  // namespace engine::testing
