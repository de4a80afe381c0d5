#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"

namespace engine::testing {
namespace {

// The camera's right (+X of its object) must show on the right of the screen, for any
// heading; a mirrored view would put it on the left.
TEST(CameraTest, RightOfTheCameraIsRightOnScreenAndRaysRoundTrip) {
    World world;
    Screen::SetSize(540, 960);
    auto* cam = world.Create("Cam")->AddComponent<Camera>();
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        cam->transform()->SetEulerAngles({10, yaw, 0});
        cam->transform()->SetPosition({1, 2, 3});
        Transform* t = cam->transform();
        Vector3 ahead = t->position() + t->forward() * 10.0f;
        Vector3 centre = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, 270, 1e-2f);
        EXPECT_NEAR(centre.y, 480, 1e-2f);
        EXPECT_NEAR(centre.z, 10, 1e-3f);
        EXPECT_GT(cam->WorldToScreenPoint(ahead + t->right()).x, 270);
        EXPECT_GT(cam->WorldToScreenPoint(ahead + t->up()).y, 480);
        Ray ray = cam->ScreenPointToRay({400, 300});
        Vector3 p = cam->WorldToScreenPoint(ray.GetPoint(7));
        EXPECT_NEAR(p.x, 400, 1e-2f);
        EXPECT_NEAR(p.y, 300, 1e-2f);
    }
}

}  // namespace
}  // namespace engine::testing
