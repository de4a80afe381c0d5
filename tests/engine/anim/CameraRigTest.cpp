/*
 * Steps a small world in fixed ticks and compares where the scene camera ends up with values
 * worked out by hand. Virtual cameras compete by priority, CameraBrain moves the camera object to
 * the winner by a cut or a blend, and an ImpulseListener adds the shake started by an
 * ImpulseSource on top. The camera's position is checked after a step has run, whereas
 * ActiveVirtualCamera is also asked between steps. Two of the shake tests build their own world
 * with ticks four times shorter.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"

namespace engine {
namespace {

class CameraRigTest : public ::testing::Test {
protected:
    // One tick is 1/16 s, which a float holds exactly, so 16 ticks add up to 1 s without rounding
    // and exact comparisons can hold.
    testing::World world{0.0625f};
    GameObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        world->AddSubsystem<AnimationSystem>();
        cameraObject = world.Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        // A blend takes 16 ticks, which the blend test counts off as 1 + 7 + 8.
        brain->defaultBlend.time = 1;
    }

    VirtualCamera* MakeCam(const char* name, Vector3 at, int priority, float fov = 60) {
        GameObject* go = world.Create(name);
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    Vector3 CameraAt() const { return cameraObject->transform()->position(); }
};

TEST_F(CameraRigTest, LiveCameraIsTheHighestPriorityAndTheNewestOnTies) {
    VirtualCamera* low = MakeCam("Low", {1, 0, 0}, 5);
    VirtualCamera* high = MakeCam("High", {2, 0, 0}, 20, 40);
    // Created after High, so a brain that simply took the newest camera would fail here.
    MakeCam("Mid", {3, 0, 0}, 10);
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_TRUE(high->IsLive());
    EXPECT_FALSE(low->IsLive());
    EXPECT_EQ(CameraAt(), Vector3(2, 0, 0)) << "the first camera is a cut";
    EXPECT_FLOAT_EQ(cameraObject->GetComponent<Camera>()->fieldOfView, 40);

    VirtualCamera* tie = MakeCam("Tie", {4, 0, 0}, 20);
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie) << "most recently enabled wins a tie";
    // High and Tie both stand at priority 20; Prioritize lets the older one win the tie again.
    high->Prioritize();
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // No step follows this change or the next, so the brain must choose from the current state
    // when asked, not repeat its answer from the last tick.
    high->gameObject()->SetActive(false);
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
    low->priority = 100;
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
}

TEST_F(CameraRigTest, ChangingTheLiveCameraBlendsOverTheBlendTime) {
    MakeCam("A", {0, 0, 0}, 10);
    world.Step();
    VirtualCamera* b = MakeCam("B", {10, 0, 0}, 20);
    world.Step();  // blend starts: 1/16 of the way in time
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(CameraAt().x, 0);
    EXPECT_LT(CameraAt().x, 10 * 0.0625f) << "ease in: slower than linear at first";
    // Tick 8 of 16 is 0.5 s into the blend, hence x = 5. Eight more ticks reach its end, where the
    // position must equal B's exactly.
    world.Step(7);  // half way in time: half way in space for a symmetric ease
    EXPECT_NEAR(CameraAt().x, 5, 1e-4f);
    world.Step(8);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraAt(), Vector3(10, 0, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(CameraRigTest, FollowAndLookAtPlaceTheVirtualCamera) {
    GameObject* spy = world.Create("Spy");
    spy->transform()->SetPosition({0, 0, 10});
    VirtualCamera* v = MakeCam("Follow", {0, 0, 0}, 10);
    v->follow.Reset(spy->transform());
    v->lookAt.Reset(spy->transform());
    // The spy at (0, 0, 10) plus this offset gives (0, 5, 5). Seen from there the spy lies along
    // (0, -5, 5), which normalizes to -sqrt(0.5) in y and +sqrt(0.5) in z.
    v->followOffset = {0, 5, -5};
    world.Step();
    EXPECT_EQ(CameraAt(), Vector3(0, 5, 5));
    Vector3 fwd = cameraObject->transform()->forward();
    EXPECT_NEAR(fwd.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(fwd.z, std::sqrt(0.5f), 1e-4f);
    spy->transform()->SetPosition({3, 0, 10});
    world.Step();
    EXPECT_EQ(CameraAt(), Vector3(3, 5, 5)) << "no damping: rigid follow";
}

// Tests one shake both with a brain placing the camera each frame and with a bare camera.
TEST_F(CameraRigTest, ImpulseShakeDecaysToRest) {
    for (bool withBrain : {true, false}) {
        SCOPED_TRACE(withBrain ? "camera placed by the brain" : "bare camera");
        testing::World w{0.0625f / 4};
        w->AddSubsystem<AnimationSystem>();
        GameObject* cam = w.Create("Main Camera");
        cam->transform()->SetPosition({1, 2, 3});
        if (withBrain) {
            cam->AddComponent<CameraBrain>();
            // The virtual camera sits at the bare camera's rest point, so both runs can be
            // measured against (1, 2, 3).
            w.Create("Vcam")->AddComponent<VirtualCamera>()->transform()->SetPosition({1, 2, 3});
        }
        auto* listener = cam->AddComponent<ImpulseListener>();
        auto* source = w.Create("Rig")->AddComponent<ImpulseSource>();
        source->duration = 0.5f;
        w.Step();
        source->GenerateImpulse(Vector3(1.5f, 0.5f, 0));
        float peak = 0, late = 0;
        for (int i = 0; i < 32; ++i) {  // 0.5 s
            w.Step();
            float off = glm::length(cam->transform()->position() - Vector3(1, 2, 3));
            // If the listener added its offset each tick without taking the previous one away, the
            // bare camera would wander, as nothing else rewrites its position.
            EXPECT_NEAR(off, glm::length(listener->Offset()), 1e-5f) << "no drift beyond the shake";
            // The peak comes from the first 8 ticks (0.125 s) and the late value from the last 8,
            // from about 0.375 s on.
            if (i < 8) peak = std::max(peak, off);
            if (i >= 24) late = std::max(late, off);
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(late, peak * 0.1f) << "the shake dies down";
        // This 33rd tick passes the 0.5 s duration, so the offset must be exactly zero, not just
        // small.
        w.Step();
        EXPECT_EQ(listener->Offset(), Vector3(0));
        EXPECT_EQ(cam->transform()->position(), Vector3(1, 2, 3)) << "back exactly at rest";
    }
}

TEST_F(CameraRigTest, ImpulseSignalIsZeroOutsideItsDuration) {
    Vector3 v(1, 0, 0);
    EXPECT_EQ(ImpulseSignal(v, 1, 12, 0.3f, 0), Vector3(0));
    // The last argument is the elapsed time and the one before it the duration; the end itself
    // already counts as outside.
    EXPECT_EQ(ImpulseSignal(v, 1, 12, 0.3f, 0.3f), Vector3(0));
    EXPECT_EQ(ImpulseSignal(v, 1, 12, 0.3f, 1), Vector3(0));
    EXPECT_NE(ImpulseSignal(v, 1, 12, 0.3f, 0.02f), Vector3(0));
}

TEST_F(CameraRigTest, AShakeIsFeltInFullNearItsSourceLessFartherAndNotAtAllBeyondItsRange) {
    // Full strength holds up to the radius, then fades over the dissipation distance: 10 + 20
    // reaches zero at 30 and one half at 20. The bounds at 15 and 25 exclude a straight line,
    // which would give 0.75 and 0.25.
    struct Case {
        float radius, dissipation, distance, lo, hi;  // the share felt lies in [lo, hi]
    } cases[] = {
        {0, 0, 0, 1, 1},        {0, 0, 5000, 1, 1},  // no range: everywhere in full
        {10, 20, 0, 1, 1},      {10, 20, 10, 1, 1},  // within the impact radius
        {10, 20, 15, 0.8f, 0.99f}, {10, 20, 20, 0.5f, 0.5f}, {10, 20, 25, 0.01f, 0.2f},
        {10, 20, 30, 0, 0},     {10, 20, 1e9f, 0, 0},  // past the fade
        {10, 0, 10.01f, 0, 0},  // a hard edge
        {0, 8, 4, 0.5f, 0.5f},  // fading from the source itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " + " + std::to_string(c.dissipation) + " at " + std::to_string(c.distance));
        const float reach = ImpulseReach(c.radius, c.dissipation, c.distance);
        EXPECT_GE(reach, c.lo - 1e-5f);
        EXPECT_LE(reach, c.hi + 1e-5f);
    }
    // The sweep crosses both the end of the full zone at 10 and the end of the fade at 30.
    for (float d = 0; d < 40; d += 0.5f)
        EXPECT_GE(ImpulseReach(10, 20, d), ImpulseReach(10, 20, d + 0.5f)) << "never stronger farther off, at " << d;

    // Two cameras, one near the source and one far: each feels its own share, and a source
    // without a range shakes both alike.
    testing::World w{0.0625f / 4};
    w->AddSubsystem<AnimationSystem>();
    auto* near = w.Create("Near")->AddComponent<ImpulseListener>();
    auto* mid = w.Create("Mid")->AddComponent<ImpulseListener>();
    auto* far = w.Create("Far")->AddComponent<ImpulseListener>();
    // With radius 10 and fade 20, distance 20 is halfway through the fade, while 31 lies just past
    // the limit of 30.
    mid->transform()->SetPosition({0, 0, 20});
    far->transform()->SetPosition({0, 0, 31});
    auto* blast = w.Create("Blast")->AddComponent<ImpulseSource>();
    blast->impactRadius = 10;
    blast->dissipationDistance = 20;
    blast->duration = 0.5f;
    // Returns the largest vertical offset of near, mid and far as x, y and z. The impulse points
    // along y, so that axis is enough. The extra step at the end lets the shake run out before the
    // next call.
    auto peaks = [&](ImpulseSource* source) {
        w.Step();
        source->GenerateImpulse(Vector3(0, 1, 0));
        Vector3 peak(0);
        for (int i = 0; i < 32; ++i) {
            w.Step();
            peak = glm::max(peak, Vector3(std::fabs(near->Offset().y), std::fabs(mid->Offset().y), std::fabs(far->Offset().y)));
        }
        w.Step();
        return peak;
    };
    const Vector3 felt = peaks(blast);
    EXPECT_GT(felt.x, 0.3f);
    EXPECT_NEAR(felt.y, felt.x * 0.5f, felt.x * 0.05f) << "halfway through the fade";
    EXPECT_EQ(felt.z, 0) << "beyond the range";
    EXPECT_EQ(far->transform()->position(), Vector3(0, 0, 31)) << "the far camera never moved";
    auto* rig = w.Create("Rig")->AddComponent<ImpulseSource>();
    rig->duration = 0.5f;
    const Vector3 everywhere = peaks(rig);
    EXPECT_GT(everywhere.x, 0.3f);
    EXPECT_FLOAT_EQ(everywhere.y, everywhere.x);
    EXPECT_FLOAT_EQ(everywhere.z, everywhere.x);
}

}  // namespace
}  // namespace engine
