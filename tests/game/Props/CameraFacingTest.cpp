/*
 * Checks that an object hung on a turning parent takes over the main camera's orientation and
 * otherwise keeps its place. Stage sets up the camera, the parent and the bar; a test turns them,
 * steps the world so that the component can act, and compares world axes. The component finds the
 * camera by itself, so removing the camera's tag is enough to leave it without one.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/Props/CameraFacing.h"

using VantorGame::Props::CameraFacing;
namespace math = engine::math;

namespace {

struct Stage {
    engine::testing::World w;
    engine::GameObject* cam = nullptr;
    engine::GameObject* carrier = nullptr;  // a turned, moving parent, as a soldier is for its bar
    engine::GameObject* bar = nullptr;

    Stage() {
        cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        carrier = w.Create("Soldier");
        // Place and turn differ from the camera's, so a bar that merely followed its parent would
        // fail the comparison.
        carrier->transform()->SetPosition({3, 0, 5});
        carrier->transform()->SetEulerAngles({0, 130, 0});
        bar = w.Create("Bar", carrier);
        bar->transform()->SetLocalPosition({0, 2.2f, 0});
        bar->AddComponent<CameraFacing>();
    }
};

// Compares each coordinate with a small tolerance, since axes worked out from rotations carry
// rounding errors.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct View {
    const char* name;
    engine::Vector3 euler;
};

}  // namespace

// Forward alone would leave the roll open, so up and right are compared too. Looking straight down
// and the rolled camera are the cases where assuming the world's up would go wrong.
TEST(CameraFacing, TurnsWithTheCameraWhateverItsParentDoes) {
    const View views[] = {
        {"level follow camera, pitched down", {50, 20, 0}},
        {"looking straight down", {90, 0, 0}},
        {"rolled", {10, -70, 25}},
        {"looking back along +z", {0, 180, 0}},
    };
    for (const View& v : views) {
        Stage s;
        s.cam->transform()->SetEulerAngles(v.euler);
        s.w.Step();
        const engine::Transform* view = s.cam->transform();
        const engine::Transform* bar = s.bar->transform();
        SCOPED_TRACE(v.name);
        ExpectNear(bar->forward(), view->forward(), "same forward axis as the camera");
        ExpectNear(bar->up(), view->up(), "upright on screen: text reads the right way up");
        ExpectNear(bar->right(), view->right(), "not mirrored");
    }
}

TEST(CameraFacing, KeepsFacingAsTheCameraAndTheCarrierMove) {
    Stage s;
    s.cam->transform()->SetEulerAngles({40, 0, 0});
    s.w.Step();
    s.cam->transform()->SetEulerAngles({35, 60, 0});
    // Camera and parent both turn before a single step, so one frame has to make up for both.
    s.carrier->transform()->SetEulerAngles({0, -15, 0});
    s.w.Step();
    ExpectNear(s.bar->transform()->forward(), s.cam->transform()->forward(), "after the camera turned");
    ExpectNear(s.bar->transform()->up(), s.cam->transform()->up(), "after the carrier turned");
    ExpectNear(s.bar->transform()->position(), s.carrier->transform()->TransformPoint({0, 2.2f, 0}),
               "only turns, never moves");
}

TEST(CameraFacing, WithoutAMainCameraTheObjectKeepsItsPose) {
    Stage s;
    s.cam->tag = "Untagged";
    s.bar->transform()->SetLocalEulerAngles({0, 30, 0});
    // The world rotation, parent's turn included: 130 and 30 degrees about y make 160, and the
    // step must leave it so.
    const engine::Quaternion before = s.bar->transform()->rotation();
    s.w.Step();
    EXPECT_LT(math::Angle(s.bar->transform()->rotation(), before), 1e-3f);
}
