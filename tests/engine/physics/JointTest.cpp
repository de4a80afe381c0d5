// Joints hold two bodies together at their anchor and within their limits, however the
// loose one is thrown about.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"

namespace engine {
namespace {

// A fixed "shoulder" (kinematic) and an "arm" hanging from it, its joint at the arm's
// top. The arm is pushed hard sideways and left to fall for two seconds.
struct Limb {
    testing::PhysicsScene s;
    Rigidbody* shoulder = nullptr;
    Rigidbody* arm = nullptr;
    Joint* joint = nullptr;

    Limb(bool joined, JointKind kind) {
        GameObject* top = s.world.Create("Shoulder");
        top->transform()->SetPosition({0, 3, 0});
        top->AddComponent<BoxCollider>()->SetSize({0.4f, 0.2f, 0.4f});
        shoulder = top->AddComponent<Rigidbody>();
        shoulder->SetIsKinematic(true);
        GameObject* limb = s.world.Create("Arm", top);
        limb->transform()->SetLocalPosition({0, -0.1f, 0});
        auto* capsule = limb->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.06f);
        capsule->SetHeight(0.5f);
        capsule->SetCenter({0, -0.25f, 0});
        arm = limb->AddComponent<Rigidbody>();
        arm->SetMass(2);
        if (joined) {
            joint = limb->AddComponent<Joint>();
            joint->kind = kind;
            joint->axis = kind == JointKind::Hinge ? Vector3(1, 0, 0) : Vector3(0, -1, 0);
            joint->swingLimit = 40;
            joint->twistLimit = 15;
            joint->lowLimit = -60;
            joint->highLimit = 60;
        }
        s.world.Step();
        arm->AddForce({30, 0, 20}, ForceMode::VelocityChange);
        arm->SetAngularVelocity({5, 20, 3});
    }
    float Gap() const { return glm::length(arm->transform()->position() - (shoulder->transform()->position() + Vector3(0, -0.1f, 0))); }
};

TEST(Joint, AConeTwistJointKeepsTheLimbOnItsAnchorAndWithinItsCone) {
    Limb loose(false, JointKind::ConeTwist);
    Limb held(true, JointKind::ConeTwist);
    float worstGap = 0;
    Vector2 worst{0, 0};
    for (int i = 0; i < 100; ++i) {
        loose.s.world.Step();
        held.s.world.Step();
        worstGap = std::max(worstGap, held.Gap());
        Vector2 d = held.joint->DeviationFromRest();
        worst = {std::max(worst.x, d.x), std::max(worst.y, d.y)};
    }
    EXPECT_GT(loose.Gap(), 2.0f) << "without a joint the limb flies off";
    EXPECT_TRUE(held.joint->IsBuilt());
    EXPECT_EQ(held.s.physics->JointCount(), 1u);
    EXPECT_LT(worstGap, 0.05f) << "the joint holds its anchor";
    EXPECT_LT(worst.x, 40 + 6.0f) << "swing within its cone";
    EXPECT_LT(worst.y, 15 + 10.0f) << "twist within its limit (the solver gives a little under a hard spin)";
    EXPECT_GT(worst.x, 20.0f) << "yet the limb does swing";
}

TEST(Joint, AHingeBendsAboutItsAxisOnly) {
    Limb held(true, JointKind::Hinge);
    Vector2 worst{0, 0};
    for (int i = 0; i < 100; ++i) {
        held.s.world.Step();
        Vector2 d = held.joint->DeviationFromRest();
        worst = {std::max(worst.x, d.x), std::max(worst.y, d.y)};
    }
    EXPECT_LT(worst.x, 3.0f) << "no swing off the hinge's axis";
    EXPECT_GT(worst.y, 20.0f) << "it bends";
    EXPECT_LT(worst.y, 60 + 6.0f) << "within its range";
    EXPECT_LT(held.Gap(), 0.05f);
}

TEST(Joint, GoesWithEitherBodyAndComesBackWithIt) {
    Limb held(true, JointKind::ConeTwist);
    ASSERT_TRUE(held.joint->IsBuilt());
    held.shoulder->SetEnabled(false);
    held.s.world.Step();
    EXPECT_FALSE(held.joint->IsBuilt()) << "no constraint points at a body out of the world";
    held.shoulder->SetEnabled(true);
    held.s.world.Step(2);
    EXPECT_TRUE(held.joint->IsBuilt());
    held.s.world.engine().Destroy(held.arm->gameObject());
    held.s.world.Step(2);
    EXPECT_EQ(held.s.physics->JointCount(), 0u);
}

}  // namespace
}  // namespace engine
