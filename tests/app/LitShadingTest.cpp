// The lit shader drawn for real: lamps light what lies within their range (each of as
// many as a frame keeps), unlit materials ignore them, fog tints the distance, and
// materials of both kinds can share one frame.
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenApp.h"
#include "engine/core/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

using engine::Color;
using engine::Vector3;

// A look with no sky gradient and one flat grey for sky and ground, so a face's shade
// depends only on what a case sets; fog runs from `fogStart` to `fogEnd` metres.
void AddPlainLook(engine::testing::World& world, float grey, bool fog, Color fogColor, float fogStart, float fogEnd) {
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.ambientColor = Color(grey, grey, grey, 1);
    settings->look.groundColor = Color(grey, grey, grey, 1);
    settings->look.fog = fog;
    settings->look.fogColor = fogColor;
    settings->look.fogStart = fogStart;
    settings->look.fogEnd = fogEnd;
}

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
    AddPlainLook(world, 0.1f, c.fog, Color(1, 0, 0, 1), 0, 20);
    camera = AddMainCamera({0, 0, -10}, Color(0, 0, 0, 1));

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
    camera->transform()->SetPosition({1.5f, -2.0f, -16});
    Frames(1);
    camera->transform()->SetPosition({0, 0, -10});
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
    } else if (!c.fog) {
        EXPECT_NEAR(base, 26, 2) << "the ambient alone lights the wall away from the lamps";
    }
    const uint8_t* d = Pixel(dark);
    if (c.fog) {
        EXPECT_GT(d[0], d[1] + 60) << "the distance is tinted towards the fog colour";
    } else {
        EXPECT_NEAR(d[0], d[1], 2) << "no fog, no tint";
    }
}

// The sun and the ambient on shapes of each kind: flat ones (lit once per vertex), curved
// ones (lit per fragment) and a procedural quad seen from the front and from the back.
TEST_F(LitShadingTest, TheSunLightsEveryKindOfShapeAlike) {
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.fog = false;
    settings->look.ambientColor = Color(0.1f, 0.1f, 0.1f, 1);
    settings->look.groundColor = Color(0.1f, 0.1f, 0.1f, 1);
    engine::GameObject* camObject = world.Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    camera = camObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    // Travels along +z (the object's forward), straight onto the faces the camera sees.
    auto* sun = world.Create("Sun")->AddComponent<engine::Light>();
    sun->color = Color(1, 1, 1, 1);
    sun->intensity = 0.3f;

    auto add = [&](const char* name, Vector3 pos) {
        engine::GameObject* go = world.Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->material.color = Color(1, 1, 1, 1);
        return r;
    };
    add("Box", {0, -2.5f, 0});
    add("Sphere", {0, 2.5f, 0})->primitive = engine::PrimitiveType::Sphere;
    for (float facing : {-1.0f, 1.0f}) {
        // A quad whose normal points at the camera (-1) or away from it (+1); seen from
        // its back, a procedural mesh is lit as its other side.
        engine::Mesh& m = add(facing < 0 ? "Front Quad" : "Back Quad", {facing * 1.5f, 0, 0})->EditableMesh();
        m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        m.normals.assign(4, Vector3(0, 0, facing));
        m.indices = facing < 0 ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    }
    Frames(2);
    shot = app.Capture();
    ASSERT_GT(shot.width, 0);
    // Ambient 0.1 and the sun's 0.3 head-on: 0.4 of white.
    for (const auto& [what, where] : {std::pair{"box", Vector3(0, -2.5f, -0.5f)},
                                      std::pair{"sphere", Vector3(0, 2.5f, -0.5f)},
                                      std::pair{"quad from the front", Vector3(-1.5f, 0, 0)},
                                      std::pair{"quad from the back", Vector3(1.5f, 0, 0)}})
        EXPECT_NEAR(Grey(where), 102, 3) << what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LitShadingTest,
                         ::testing::Values(LitCase{"NoLamp", 0, false, false}, LitCase{"OneLamp", 1, false, false},
                                           LitCase{"ThreeLamps", 3, false, false},
                                           LitCase{"EightLamps", 8, false, false},
                                           LitCase{"ThreeLampsInFog", 3, false, true},
                                           LitCase{"LampsOnAnUnlitWall", 8, true, false},
                                           LitCase{"UnlitWallInFog", 0, true, true}),
                         [](const ::testing::TestParamInfo<LitCase>& info) { return std::string(info.param.name); });

// Colours worked out once per vertex (unlit and vertex-lit meshes) against what each
// fragment should find: the material times the vertex colour, lit by the ambient, plus the
// emission, blended, and fogged by each fragment's own distance. A face whose vertex
// colours differ must blend them across; one whose colours change must show the change.
struct ShadeCase {
    const char* name;
    Color left, right;  // vertex colours at x = -4 and x = +4
    Color material, emission;
    bool unlit, transparent, additive, fog;
    std::vector<std::pair<float, Vector3>> probes;  // x on the face, expected colour 0..255
    friend void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }
};

class VertexShadeTest : public testing::OffscreenApp, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(VertexShadeTest, TheFaceShowsItsColourLightBlendAndFog) {
    const ShadeCase& c = GetParam();
    AddPlainLook(world, 0.5f, c.fog, Color(1, 1, 1, 1), 5, 15);
    engine::Camera* camera = AddMainCamera({0, 0, -10}, Color(0, 0, 0, 1));

    auto* r = world.Create("Face")->AddComponent<engine::MeshRenderer>();
    r->material.color = c.material;
    r->material.emission = c.emission;
    r->material.unlit = c.unlit;
    r->material.transparent = c.transparent;
    r->material.additive = c.additive;
    // 8 m square, facing the camera 10 m away: its corners are farther than its centre.
    engine::Mesh& m = r->EditableMesh();
    m.vertices = {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
    m.normals.assign(4, Vector3(0, 0, -1));
    m.indices = {0, 2, 1, 0, 3, 2};
    m.colors.assign(4, Color::White());
    Frames(1);
    m.colors = {c.left, c.right, c.right, c.left};
    m.MarkChanged();
    Frames(1);
    engine::Picture shot = app.Capture();
    ASSERT_GT(shot.width, 0);
    for (const auto& [x, want] : c.probes) {
        Vector3 p = camera->WorldToScreenPoint({x, 0, 0});
        const uint8_t* px = shot.At(int(p.x), shot.height - 1 - int(p.y));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(px[k], want[k], 2) << "at x " << x << ", channel " << k << ": " << int(px[0]) << ","
                                           << int(px[1]) << "," << int(px[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VertexShadeTest,
    ::testing::Values(
        // Red to blue under half the ambient: a quarter of the way across, and the middle.
        ShadeCase{"VertexColoursBlendAcrossTheFace", Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color::White(),
                  Color::Black(), false, false, false, false, {{-2, {96, 0, 32}}, {0, {64, 0, 64}}}},
        // (0.5, 0.5, 1) x (1, 0.5, 0.5) x 0.5 + (0.25, 0, 0.1).
        ShadeCase{"MaterialTimesVertexColourLitPlusEmission", Color(1, 0.5f, 0.5f, 1), Color(1, 0.5f, 0.5f, 1),
                  Color(0.5f, 0.5f, 1, 1), Color(0.25f, 0, 0.1f, 1), false, false, false, false, {{0, {128, 32, 89}}}},
        ShadeCase{"UnlitIgnoresTheAmbient", Color(1, 0.5f, 0.5f, 1), Color(1, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 1, 1),
                  Color(0.25f, 0, 0.1f, 1), true, false, false, false, {{0, {191, 64, 153}}}},
        ShadeCase{"UnlitVertexColoursBlendAcrossTheFace", Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color::White(),
                  Color::Black(), true, false, false, false, {{-2, {191, 0, 64}}, {2, {64, 0, 191}}}},
        // A black face in white fog from 5 to 15 m: 10 m straight ahead, 10.31 m at x 2.5
        // (the corners, 11.5 m away, must not decide the middle).
        ShadeCase{"FogFollowsEachFragmentsDistance", Color::White(), Color::White(), Color(0, 0, 0, 1),
                  Color::Black(), false, false, false, true, {{0, {128, 128, 128}}, {2.5f, {135, 135, 135}}}},
        ShadeCase{"UnlitFogFollowsEachFragmentsDistance", Color::White(), Color::White(), Color(0, 0, 0, 1),
                  Color::Black(), true, false, false, true, {{0, {128, 128, 128}}, {-2.5f, {135, 135, 135}}}},
        // Half-transparent orange over black: lit by half, then blended by half.
        ShadeCase{"TransparentBlendsByItsAlpha", Color::White(), Color::White(), Color(1, 0.5f, 0, 0.5f),
                  Color::Black(), false, true, false, false, {{0, {64, 32, 0}}}},
        ShadeCase{"AdditiveAddsItsColourTimesAlpha", Color::White(), Color::White(), Color(1, 0.5f, 0, 0.5f),
                  Color::Black(), true, false, true, false, {{0, {128, 64, 0}}}},
        ShadeCase{"AdditiveVertexColoursBlendAcrossTheFace", Color(1, 0, 0, 1), Color(0, 0, 1, 1),
                  Color(1, 1, 1, 0.5f), Color::Black(), true, false, true, false, {{0, {64, 0, 64}}}}),
    [](const ::testing::TestParamInfo<ShadeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
