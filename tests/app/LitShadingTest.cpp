// The lit shader drawn for real: lamps light what lies within their range (each of as
// many as a frame keeps), unlit materials ignore them, fog tints the distance, and
// materials of both kinds can share one frame.
#include <cstdlib>
#include <string>

#include "OffscreenApp.h"
#include "engine/core/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

using engine::Color;
using engine::Vector3;

struct LitCase {
    const char* name;
    int lamps;
    bool unlitWall;
    bool fog;
};

class LitShadingTest : public testing::OffscreenApp, public ::testing::WithParamInterface<LitCase> {
protected:
    // Lamps stand in a column in front of the wall, far enough apart that each lights
    // its own spot.
    static Vector3 LampSpot(int i) { return {0.0f, -4.0f + 8.0f * float(i) / 7.0f, -0.5f}; }
    int Grey(const Vector3& world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        const uint8_t* px = shot.At(int(p.x), shot.height - 1 - int(p.y));
        return (px[0] + px[1] + px[2]) / 3;
    }
    const uint8_t* Pixel(const Vector3& world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return shot.At(int(p.x), shot.height - 1 - int(p.y));
    }
    engine::Camera* camera = nullptr;
    engine::Picture shot;
};

TEST_P(LitShadingTest, LampsUnlitMaterialsAndFogShadeTheWall) {
    const LitCase& c = GetParam();
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.ambientColor = Color(0.1f, 0.1f, 0.1f, 1);
    settings->look.groundColor = Color(0.1f, 0.1f, 0.1f, 1);
    settings->look.fog = c.fog;
    settings->look.fogColor = Color(1, 0, 0, 1);
    settings->look.fogStart = 0;
    settings->look.fogEnd = 20;
    engine::GameObject* camObject = world.Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    camera = camObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);

    engine::GameObject* wall = world.Create("Wall");
    wall->transform()->SetLocalScale({30, 30, 1});
    auto* wallRenderer = wall->AddComponent<engine::MeshRenderer>();
    wallRenderer->material.color = c.unlitWall ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1, 1, 1, 1);
    wallRenderer->material.unlit = c.unlitWall;
    // An unlit marker in the same frame: the lit and the unlit shaders both draw this view.
    engine::GameObject* marker = world.Create("Marker");
    marker->transform()->SetPosition({2.0f, 3.5f, -1.0f});
    marker->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    auto* markerRenderer = marker->AddComponent<engine::MeshRenderer>();
    markerRenderer->material.color = Color(0, 1, 0, 1);
    markerRenderer->material.unlit = true;
    for (int i = 0; i < c.lamps; ++i) {
        engine::GameObject* lamp = world.Create("Lamp " + std::to_string(i));
        lamp->transform()->SetPosition(LampSpot(i) + Vector3(0, 0, -0.3f));
        auto* light = lamp->AddComponent<engine::Light>();
        light->lightType = engine::LightType::Point;
        light->color = Color(1, 1, 1, 1);
        light->intensity = 1.0f;
        light->range = 0.9f;
    }
    // A first frame from elsewhere: what the second one shows must follow the moved camera.
    camObject->transform()->SetPosition({1.5f, -2.0f, -16});
    Frames(1);
    camObject->transform()->SetPosition({0, 0, -10});
    Frames(1);
    shot = app.Capture();
    ASSERT_GT(shot.width, 0);

    const Vector3 dark(2.5f, 0.0f, -0.5f);  // out of every lamp's reach
    const uint8_t* m = Pixel({2.0f, 3.5f, -1.3f});
    EXPECT_TRUE(m[1] > 120 && m[2] < 8 && (c.fog || (m[0] < 4 && m[1] > 250)))
        << "the unlit marker: " << int(m[0]) << "," << int(m[1]) << "," << int(m[2]);
    const int base = Grey(dark);
    for (int i = 0; i < 8; ++i) {
        if (i < c.lamps && !c.unlitWall) {
            EXPECT_GT(Grey(LampSpot(i)), base + 40) << "lamp " << i << " of " << c.lamps;
        } else {
            EXPECT_NEAR(Grey(LampSpot(i)), base, 3) << "nothing lights spot " << i;
        }
    }
    if (c.unlitWall && !c.fog) {
        EXPECT_NEAR(base, 128, 2) << "an unlit wall shows its own colour";
    }
    const uint8_t* d = Pixel(dark);
    if (c.fog) {
        EXPECT_GT(d[0], d[1] + 60) << "the distance is tinted towards the fog colour";
    } else {
        EXPECT_NEAR(d[0], d[1], 2) << "no fog, no tint";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LitShadingTest,
                         ::testing::Values(LitCase{"NoLamp", 0, false, false}, LitCase{"OneLamp", 1, false, false},
                                           LitCase{"ThreeLamps", 3, false, false},
                                           LitCase{"EightLamps", 8, false, false},
                                           LitCase{"ThreeLampsInFog", 3, false, true},
                                           LitCase{"LampsOnAnUnlitWall", 8, true, false},
                                           LitCase{"UnlitWallInFog", 0, true, true}),
                         [](const ::testing::TestParamInfo<LitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
