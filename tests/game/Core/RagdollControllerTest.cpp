/*
 * Checks how a character changes between animated and limp, and at which point of the frame each
 * part changes. Soldier builds a small bone hierarchy, and InitRagdoll must collect its bones
 * before EnableRagdoll or DisableRagdoll has anything to switch. The tests make those calls from
 * the probe's Update, so its LateUpdate can show that the animator keeps its old state for the
 * rest of that frame and changes only at the end.
 */
#include <gtest/gtest.h>

#include "game/Core/RagdollController.h"
#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace VantorGame;

namespace {

// Calls a function in its Update and notes whether the animator ran in LateUpdate,
// i.e. after the frame's animation step.
class FrameProbe : public engine::Component {
public:
    std::function<void()> onUpdate;
    engine::Animator* animator = nullptr;
    std::vector<bool> animatorOnInLateUpdate;
    void Update() override {
        // Runs once and is then cleared, so going limp or recovering is triggered in one chosen
        // frame only.
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
    // Adds one entry per frame, so back() is the frame just stepped.
    void LateUpdate() override { animatorOnInLateUpdate.push_back(animator->enabled()); }
};

// A soldier: its own capsule and kinematic body, a model with the animator, and bones
// Hips > Spine > Head, Hips > LeftLeg, an inactive Spare bone and a Prop without a body.
struct Soldier {
    engine::testing::World w;
    engine::GameObject* root = nullptr;
    engine::CapsuleCollider* ownCollider = nullptr;
    engine::Animator* animator = nullptr;
    Core::RagdollController* ragdoll = nullptr;
    FrameProbe* probe = nullptr;

    Soldier() {
        // The physics subsystem lets limp bones really fall, and the animation subsystem supplies
        // the animation step that the animator's state matters to.
        w->AddSubsystem<engine::PhysicsWorld>();
        w->AddSubsystem<engine::AnimationSystem>();
        root = w.Create("Soldier");
        ownCollider = root->AddComponent<engine::CapsuleCollider>();
        // The root has a body and a collider just as a bone has, which makes it a real test that
        // the bone list leaves the character itself out.
        root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* model = w.Create("Model", root);
        animator = model->AddComponent<engine::Animator>();
        auto* hips = Bone("Hips", model);
        Bone("Head", Bone("Spine", hips));
        Bone("LeftLeg", hips);
        // Spare has everything a bone needs except being active, while Prop below is active but
        // has no body. Each would show up in the list if its own condition were not checked.
        Bone("Spare", model)->SetActive(false);
        w.Create("Prop", model)->AddComponent<engine::BoxCollider>();
        ragdoll = root->AddComponent<Core::RagdollController>();
        probe = root->AddComponent<FrameProbe>();
        probe->animator = animator;
    }
    engine::GameObject* Bone(const std::string& name, engine::GameObject* parent) {
        auto* go = w.Create(name, parent);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>();
        return go;
    }
    std::vector<std::string> BoneNames() const {
        std::vector<std::string> out;
        for (auto& b : ragdoll->ragdollRigidbodys) out.push_back(b->name());
        return out;
    }
    // Every bone: {kinematic, collider is a trigger}. Animated bones are hit boxes
    // (query-only triggers); limp ones are solid.
    void ExpectBones(bool kinematic, bool trigger) const {
        // The loop below uses one index for both lists, so unequal sizes must stop the check
        // before it reads past the shorter one.
        ASSERT_EQ(ragdoll->ragdollColliders.size(), ragdoll->ragdollRigidbodys.size());
        for (size_t i = 0; i < ragdoll->ragdollRigidbodys.size(); ++i) {
            EXPECT_EQ(ragdoll->ragdollRigidbodys[i]->isKinematic(), kinematic) << ragdoll->ragdollRigidbodys[i]->name();
            EXPECT_EQ(ragdoll->ragdollColliders[i]->isTrigger(), trigger) << ragdoll->ragdollColliders[i]->name();
            EXPECT_EQ(ragdoll->ragdollColliders[i]->isQueryOnly(), trigger) << ragdoll->ragdollColliders[i]->name();
            EXPECT_EQ(ragdoll->ragdollColliders[i]->gameObject(), ragdoll->ragdollRigidbodys[i]->gameObject());
        }
    }
};

using Names = std::vector<std::string>;

TEST(RagdollController, InitCollectsTheActiveBonesInHierarchyOrderAnimated) {
    Soldier s;
    s.ragdoll->InitRagdoll();
    // Depth first: Spine and its child Head come before LeftLeg, the second child of Hips.
    EXPECT_EQ(s.BoneNames(), (Names{"Hips", "Spine", "Head", "LeftLeg"}));
    s.ExpectBones(true, true);
    EXPECT_TRUE(s.root->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(s.ownCollider->isTrigger()) << "the character's own collider is no bone";
    // If the lists were not emptied first, the four bones would be added again and the size would
    // be 8.
    s.ragdoll->InitRagdoll();
    EXPECT_EQ(s.BoneNames().size(), 4u) << "a second init starts the lists over";
}

TEST(RagdollController, GoingLimpStopsTheAnimatorOnlyAtTheEndOfTheFrame) {
    Soldier s;
    s.ragdoll->InitRagdoll();
    s.w.Step();
    // Going limp inside Update leaves the rest of the frame, LateUpdate included, to observe
    // before the animator stops.
    s.probe->onUpdate = [&] { s.ragdoll->EnableRagdoll(); };
    s.w.Step();
    s.ExpectBones(false, false);
    EXPECT_FALSE(s.ownCollider->enabled());
    EXPECT_EQ(s.probe->animatorOnInLateUpdate.back(), true) << "still animated in the frame it went limp";
    EXPECT_FALSE(s.animator->enabled()) << "off once the frame has ended";

    const float headY = s.root->transform()->Find("Model/Hips/Spine/Head")->position().y;
    // Kinematic bodies do not fall, so a real drop shows that the simulation has taken over the
    // bones and that more than their flags changed.
    s.w.StepSeconds(0.5f);
    EXPECT_LT(s.root->transform()->Find("Model/Hips/Spine/Head")->position().y, headY - 0.5f) << "the bones fall";

    s.probe->onUpdate = [&] { s.ragdoll->DisableRagdoll(); };
    s.w.Step();
    s.ExpectBones(true, true);
    EXPECT_TRUE(s.ownCollider->enabled());
    // The way back waits too: in the frame of the call LateUpdate still sees the animator off, and
    // it is on only after the frame.
    EXPECT_EQ(s.probe->animatorOnInLateUpdate.back(), false);
    EXPECT_TRUE(s.animator->enabled());
}

TEST(RagdollController, ABoneWithoutAColliderKeepsTheListsInStep) {
    Soldier s;
    auto* tail = s.w.Create("Tail", s.root->transform()->Find("Model/Hips")->gameObject());
    // Tail gets a body but no collider, so collecting bodies and colliders separately would leave
    // the lists unequal and pair later bones with the wrong collider.
    tail->AddComponent<engine::Rigidbody>();
    s.ragdoll->InitRagdoll();
    EXPECT_TRUE(s.w.log().Contains("Tail"));
    ASSERT_EQ(s.ragdoll->ragdollColliders.size(), s.ragdoll->ragdollRigidbodys.size());
    // Now there is one body more than there are colliders. EnableRagdoll must still release every
    // body, including the last, which has no collider at its index.
    s.ragdoll->ragdollColliders.pop_back();  // a designer list one short
    s.ragdoll->EnableRagdoll();
    for (auto& body : s.ragdoll->ragdollRigidbodys) EXPECT_FALSE(body->isKinematic()) << body->name();
}

}  // namespace
