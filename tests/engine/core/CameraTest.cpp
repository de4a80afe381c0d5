#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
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

// The main camera is the first enabled camera tagged "MainCamera" in hierarchy order,
// whatever order the cameras were made in and however many other objects there are.
TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraInTheHierarchy) {
    enum class Setup { None, Tagged, Untagged, Inactive, Disabled, FirstCameraDisabled, Destroyed, TwoLaterMadeFirst,
                       InsideABatch };
    struct Case {
        Setup setup;
        const char* expected;  // name of the camera's object, or null
    };
    const Case cases[] = {
        {Setup::None, nullptr},         {Setup::Tagged, "Main"},
        {Setup::Untagged, nullptr},     {Setup::Inactive, nullptr},
        {Setup::Disabled, nullptr},     {Setup::FirstCameraDisabled, nullptr},
        {Setup::Destroyed, nullptr},    {Setup::TwoLaterMadeFirst, "First"},
        {Setup::InsideABatch, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.setup));
        World world;
        for (int i = 0; i < 20; ++i) world.Create("Prop", world.Create("Group"))->tag = "Enemy";
        auto tagged = [&](const std::string& name, GameObject* parent = nullptr) {
            GameObject* go = world.Create(name, parent);
            go->tag = "MainCamera";
            go->AddComponent<Camera>();
            return go;
        };
        switch (c.setup) {
            case Setup::None: break;
            case Setup::Tagged: tagged("Main"); break;
            case Setup::Untagged: world.Create("Main")->AddComponent<Camera>(); break;
            case Setup::Inactive: {
                GameObject* rig = world.Create("Rig");
                tagged("Main", rig);
                rig->SetActive(false);
                break;
            }
            case Setup::Disabled: tagged("Main")->GetComponent<Camera>()->SetEnabled(false); break;
            case Setup::FirstCameraDisabled: {
                GameObject* go = tagged("Main");
                go->GetComponent<Camera>()->SetEnabled(false);
                go->AddComponent<Camera>();  // the object's first camera speaks for it
                break;
            }
            case Setup::Destroyed:
                world->Destroy(tagged("Main"));
                world.Step();
                break;
            case Setup::TwoLaterMadeFirst: {
                GameObject* early = world.Create("EarlyRoot");
                GameObject* late = world.Create("LateRoot");
                tagged("Second", late);  // made first, but below a later root
                tagged("First", early);
                break;
            }
            case Setup::InsideABatch: world->BeginBatch(); tagged("Main"); break;
        }
        Camera* main = Camera::main();
        if (c.expected) {
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->gameObject()->name, c.expected);
        } else {
            EXPECT_EQ(main, nullptr);
        }
        if (c.setup == Setup::InsideABatch) world->EndBatch();
    }
}

}  // namespace
}  // namespace engine::testing
