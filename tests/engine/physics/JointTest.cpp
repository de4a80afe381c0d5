// Joints hold two bodies together at their anchor and within their limits, however the
// loose one is thrown about.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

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

// Four ragdolls, each a kinematic root with two limbs hanging one below the other, every
// limb joined to the body above. A body that leaves the world takes with it exactly the
// joints that hold it, whichever ragdoll it is in and wherever its joints stand in the
// world's list: the other ragdolls' limbs still hang on their anchors, and when the body
// comes back every joint is built again.
struct Crowd {
    testing::PhysicsScene s;
    std::vector<GameObject*> parts;  // "R<k>", "R<k>/L1", "R<k>/L2" for k = 0..3

    Crowd() {
        for (int k = 0; k < 4; ++k) {
            // Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) on "R" + string.
            std::string name = "R";
            name += std::to_string(k);
            GameObject* root = s.world.Create(name);
            root->transform()->SetPosition({float(k) * 3, 5, 0});
            root->AddComponent<Rigidbody>()->SetIsKinematic(true);
            parts.push_back(root);
            GameObject* above = root;
            for (int l = 1; l <= 2; ++l) {
                std::string limbName = name;
                limbName += "/L";
                limbName += std::to_string(l);
                GameObject* limb = s.world.Create(limbName, above);
                limb->transform()->SetLocalPosition({0, -0.3f, 0});
                auto* capsule = limb->AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.05f);
                capsule->SetHeight(0.3f);
                capsule->SetCenter({0, -0.15f, 0});
                limb->AddComponent<Rigidbody>()->SetMass(1);
                limb->AddComponent<Joint>()->axis = Vector3(0, -1, 0);
                parts.push_back(limb);
                above = limb;
            }
        }
        s.world.Step();
    }
    GameObject* Part(const std::string& name) const {
        for (GameObject* go : parts)
            if (go->name == name) return go;
        return nullptr;
    }
    std::set<std::string> Unbuilt() const {
        std::set<std::string> out;
        for (GameObject* go : parts)
            if (auto* j = go->GetComponent<Joint>(); j && !j->IsBuilt()) out.insert(go->name);
        return out;
    }
    // How far the limb furthest off its anchor is after `steps` steps of swinging, among the
    // ragdolls whose names do not start with one of `skip`'s.
    float WorstGap(int steps, const std::set<std::string>& skip = {}) {
        auto skipped = [&](GameObject* go) {
            for (const std::string& s : skip)
                if (go->name.substr(0, 2) == s.substr(0, 2)) return true;
            return false;
        };
        for (GameObject* go : parts)
            if (auto* rb = go->GetComponent<Rigidbody>(); rb && !rb->isKinematic()) rb->SetAngularVelocity({4, 0, 3});
        float worst = 0;
        for (int i = 0; i < steps; ++i) {
            s.world.Step();
            for (GameObject* go : parts) {
                if (!go->GetComponent<Joint>() || skipped(go)) continue;
                Vector3 anchor = go->transform()->parent()->TransformPoint({0, -0.3f, 0});
                worst = std::max(worst, glm::length(go->transform()->position() - anchor));
            }
        }
        return worst;
    }
};

TEST(Joint, ABodyLeavingDropsExactlyTheJointsThatHoldIt) {
    struct Case {
        const char* what;
        std::vector<std::string> leaving;  // bodies switched off together, in this order
        std::set<std::string> unbuilt;
    };
    const std::vector<Case> cases = {
        {"a middle limb", {"R1/L1"}, {"R1/L1", "R1/L2"}},
        {"a root", {"R2"}, {"R2/L1"}},
        {"a last limb", {"R3/L2"}, {"R3/L2"}},
        {"bodies of two ragdolls, the later one first", {"R3/L2", "R0/L1"}, {"R3/L2", "R0/L1", "R0/L2"}},
        {"both ends of one joint", {"R2/L2", "R2/L1"}, {"R2/L1", "R2/L2"}},
        {"the first and the last joint's bodies", {"R0", "R3/L2"}, {"R0/L1", "R3/L2"}},
    };
    for (const Case& c : cases) {
        Crowd crowd;
        ASSERT_EQ(crowd.s.physics->JointCount(), 8u);
        for (const std::string& name : c.leaving) crowd.Part(name)->GetComponent<Rigidbody>()->SetEnabled(false);
        EXPECT_EQ(crowd.Unbuilt(), c.unbuilt) << c.what;
        EXPECT_EQ(crowd.s.physics->JointCount(), 8u - c.unbuilt.size()) << c.what;
        EXPECT_LT(crowd.WorstGap(30, c.unbuilt), 0.05f) << c.what << ": the other ragdolls hang on their anchors";
        for (const std::string& name : c.leaving) crowd.Part(name)->GetComponent<Rigidbody>()->SetEnabled(true);
        crowd.s.world.Step();
        EXPECT_TRUE(crowd.Unbuilt().empty()) << c.what << ": every joint is built again";
        EXPECT_LT(crowd.WorstGap(30, c.unbuilt), 0.05f) << c.what << ": and still holds";
    }
}

TEST(Joint, ObjectsDestroyedTogetherTakeOnlyTheirJoints) {
    Crowd crowd;
    // R1's lower limbs (with its joints) and R2's root, in one go.
    const std::vector<GameObject*> leaving{crowd.Part("R1/L1"), crowd.Part("R2")};
    // Forgotten first: the names go with the objects.
    std::erase_if(crowd.parts, [](GameObject* go) { return go->name.starts_with("R1/") || go->name.starts_with("R2"); });
    crowd.s.world.engine().DestroyImmediate(leaving);
    crowd.s.world.Step();
    EXPECT_EQ(crowd.s.physics->JointCount(), 4u);
    EXPECT_TRUE(crowd.Unbuilt().empty());
    EXPECT_LT(crowd.WorstGap(60), 0.05f) << "the joints left still hold their limbs";
}

}  // namespace
}  // namespace engine
