#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "World.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Body > Shoulder > Elbow > Hand, an arm 0.3 + 0.3 long hanging down from (0, 1.5, 0),
// and a grip somewhere in the world.
struct Arm {
    testing::World w;
    Transform* body = nullptr;
    Transform* shoulder = nullptr;
    Transform* elbow = nullptr;
    Transform* hand = nullptr;
    Transform* grip = nullptr;
    ArmIK* ik = nullptr;

    Arm() {
        body = w.Create("Body")->transform();
        shoulder = w.Create("Shoulder", body->gameObject())->transform();
        shoulder->SetLocalPosition({0, 1.5f, 0});
        elbow = w.Create("Elbow", shoulder->gameObject())->transform();
        elbow->SetLocalPosition({0, -0.3f, 0});
        hand = w.Create("Hand", elbow->gameObject())->transform();
        hand->SetLocalPosition({0, -0.3f, 0});
        grip = w.Create("Grip")->transform();
        ik = hand->gameObject()->AddComponent<ArmIK>();
        ik->target.Reset(grip);
    }
};

TEST(ArmIKTest, TheHandReachesAGripWithinReachAndTakesItsRotation) {
    struct Case {
        Vector3 grip;
    };
    for (Case c : {Case{{0.3f, 1.3f, 0.2f}}, Case{{-0.2f, 1.1f, 0.3f}}, Case{{0, 1.5f, 0.5f}}}) {
        Arm a;
        a.grip->SetPosition(c.grip);
        a.grip->SetRotation(math::Euler(10, 70, -20));
        a.w.Step();
        EXPECT_LT(math::Distance(a.hand->position(), c.grip), 0.005f) << c.grip.x << "," << c.grip.y << "," << c.grip.z;
        EXPECT_LT(math::Angle(a.hand->rotation(), a.grip->rotation()), 0.1f);
        // Bones keep their lengths: only joints turn.
        EXPECT_NEAR(math::Distance(a.shoulder->position(), a.elbow->position()), 0.3f, 1e-4f);
        EXPECT_NEAR(math::Distance(a.elbow->position(), a.hand->position()), 0.3f, 1e-4f);
        EXPECT_EQ(a.shoulder->position(), Vector3(0, 1.5f, 0));
    }
}

TEST(ArmIKTest, AGripOutOfReachStretchesTheArmTowardsIt) {
    Arm a;
    a.grip->SetPosition({2, 1.5f, 0});
    a.w.Step(3);
    Vector3 towards = math::Normalized(a.grip->position() - a.shoulder->position());
    EXPECT_LT(math::Distance(a.hand->position(), a.shoulder->position() + towards * 0.6f), 0.01f);
}

TEST(ArmIKTest, NothingMovesWithoutAUsableTarget) {
    Arm a;
    const Vector3 rest = a.hand->position();
    a.grip->SetPosition({0.3f, 1.3f, 0.2f});
    a.ik->target.Reset();
    a.w.Step();
    EXPECT_EQ(a.hand->position(), rest) << "no target";

    a.ik->target.Reset(a.grip);
    a.w->Destroy(a.grip->gameObject());
    a.w.Step();  // still there this frame
    const Vector3 reached = a.hand->position();
    a.grip = nullptr;
    a.w.Step();
    EXPECT_EQ(a.hand->position(), reached) << "target gone";

    auto* own = a.w.Create("OwnChild", a.hand->gameObject())->transform();
    own->SetLocalPosition({0.5f, 0, 0});
    a.ik->target.Reset(own);
    EXPECT_EQ(a.ik->Solve(), 0) << "a grip under the hand itself would chase itself";
    EXPECT_EQ(a.hand->position(), reached);
}

TEST(ArmIKTest, TheChainLengthLimitsWhichJointsTurn) {
    Arm a;
    a.ik->chainLength = 1;
    a.ik->matchRotation = false;
    a.grip->SetPosition({0.3f, 1.2f, 0});  // exactly reachable by the elbow alone
    Quaternion shoulderBefore = a.shoulder->rotation();
    Quaternion handLocalBefore = a.hand->localRotation();
    a.w.Step();
    EXPECT_EQ(a.shoulder->rotation(), shoulderBefore);
    EXPECT_EQ(a.hand->localRotation(), handLocalBefore) << "matchRotation off";
    EXPECT_LT(math::Distance(a.hand->position(), a.grip->position()), 0.005f);
}

// A grip held under one of the arm's own joints (a weapon on a shared spine) would move with
// that joint: the chain stops below it and only the joints under it turn.
TEST(ArmIKTest, AGripHangingUnderAJointStopsTheChainThere) {
    struct Case {
        const char* what;
        bool underShoulder;  // else under the body, above the whole chain
        bool shoulderTurns;
    };
    for (const Case& c : {Case{"under the shoulder", true, false}, Case{"under the body", false, true}}) {
        Arm a;
        a.grip->SetParent(c.underShoulder ? a.shoulder : a.body, false);
        a.grip->SetPosition({0.3f, 1.2f, 0.1f});
        const Quaternion shoulderBefore = a.shoulder->localRotation();
        const Quaternion elbowBefore = a.elbow->localRotation();
        a.w.Step();
        EXPECT_EQ(a.shoulder->localRotation() != shoulderBefore, c.shoulderTurns) << c.what;
        EXPECT_NE(a.elbow->localRotation(), elbowBefore) << c.what << ": the elbow turns either way";
    }
}

// The solver stops early once its passes repeat a cycle of poses; what it leaves must be
// exactly what every pass would have left. The reference solves one pass per call, which
// the early stop cannot shorten. Random arms reach for random grips, near and out of
// reach, frame after frame from the pose of the frame before, as a soldier's arm does:
// that is where the passes settle or swing between poses a few ulps apart.
TEST(ArmIKTest, StoppingAtARepeatedPoseLeavesThePoseOfEveryPass) {
    Random rng(11);
    auto bits = [](const Quaternion& q) {
        std::array<uint32_t, 4> out;
        std::memcpy(out.data(), &q, sizeof(out));
        return out;
    };
    for (int rig = 0; rig < 60; ++rig) {
        Arm fast, slow;
        const Vector3 elbowAt(rng.Range(-0.05f, 0.05f), -rng.Range(0.2f, 0.35f), rng.Range(-0.05f, 0.05f));
        const Vector3 handAt(rng.Range(-0.05f, 0.05f), -rng.Range(0.2f, 0.35f), rng.Range(-0.05f, 0.05f));
        const int32_t chain = 1 + rig % 2;
        for (Arm* a : {&fast, &slow}) {
            a->elbow->SetLocalPosition(elbowAt);
            a->hand->SetLocalPosition(handAt);
            a->ik->chainLength = chain;
        }
        fast.ik->iterations = 20;
        slow.ik->iterations = 1;
        Vector3 grip(rng.Range(-0.8f, 0.8f), 1.5f + rng.Range(-0.8f, 0.8f), rng.Range(-0.8f, 0.8f));
        for (int frame = 0; frame < 6; ++frame) {
            grip += Vector3(rng.Range(-0.01f, 0.01f), rng.Range(-0.01f, 0.01f), rng.Range(-0.01f, 0.01f));
            fast.grip->SetPosition(grip);
            slow.grip->SetPosition(grip);
            const float fastLeft = fast.ik->Solve();
            float slowLeft = 0;
            for (int pass = 0; pass < 20; ++pass) slowLeft = slow.ik->Solve();
            SCOPED_TRACE("rig " + std::to_string(rig) + ", frame " + std::to_string(frame));
            ASSERT_EQ(bits(fast.shoulder->localRotation()), bits(slow.shoulder->localRotation()));
            ASSERT_EQ(bits(fast.elbow->localRotation()), bits(slow.elbow->localRotation()));
            ASSERT_EQ(fast.hand->position(), slow.hand->position());
            ASSERT_EQ(fastLeft, slowLeft);
        }
    }
}

TEST(ArmIKTest, LoadsFromDataUnderItsName) {
    ComponentRegistry components;
    RegisterAnimComponents(components);
    testing::World w;
    auto* go = w.Create("Hand");
    auto made = components.Create("ArmIK");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<ArmIK*>(go->AddComponent(std::move(made))), nullptr);
}

}  // namespace
}  // namespace engine
