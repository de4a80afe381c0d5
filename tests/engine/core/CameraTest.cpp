#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

using testing::World;

struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
};

class CameraAxesTest : public ::testing::TestWithParam<CameraCase> {};

// The camera's own right and up must land right of and above the screen centre.
TEST_P(CameraAxesTest, RightAndUpOfTheCameraShowRightAndUpOnScreen) {
    Screen::SetSize(540, 960);
    World w;
    GameObject* go = w.Create("Cam");
    go->transform()->SetPosition(GetParam().position);
    go->transform()->SetEulerAngles(GetParam().euler);
    auto* cam = go->AddComponent<Camera>();
    Transform* t = go->transform();
    Vector3 ahead = t->position() + t->forward() * 5.0f;
    Vector3 centre = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-3f);
    Vector3 right = cam->WorldToViewportPoint(ahead + t->right());
    Vector3 up = cam->WorldToViewportPoint(ahead + t->up());
    EXPECT_GT(right.x, 0.55f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.55f);
    // A ray through that screen point passes through the world point.
    Vector3 screen = cam->WorldToScreenPoint(ahead + t->right());
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    Vector3 onRay = ray.origin + ray.direction * glm::dot(ahead + t->right() - ray.origin, ray.direction);
    EXPECT_LT(glm::length(onRay - (ahead + t->right())), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraAxesTest,
                         ::testing::Values(CameraCase{"Identity", {0, 0, 0}, {0, 0, 0}},
                                           CameraCase{"Yawed", {3, 1, -2}, {0, 90, 0}},
                                           CameraCase{"LookingDown", {0, 12, -8}, {55, 0, 0}},
                                           CameraCase{"Rolled", {1, 2, 3}, {10, 200, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
