/*
 * Steps a world holding a RenderSystem and inspects the frame that reaches a renderer which only
 * records it. The fixture supplies the world and a main camera; tests add objects, step, and then
 * read lastFrame, which holds the lighting and one view per camera with its opaque, transparent,
 * shadow and particle lists. Nothing is drawn, so the checks concern which items are chosen, their
 * order and their computed values. A change to the scene shows up only after another step.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

using testing::World;

class RenderSystemTest : public ::testing::Test {
protected:
    // The camera stands behind and above the origin and looks at it. What a test places near the
    // origin is in view, and a larger z means farther away.
    RenderSystemTest() {
        render = w->AddSubsystem<RenderSystem>();
        GameObject* camGo = w.Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 5, -10});
        camGo->transform()->LookAt({0, 0, 0});
        camera = camGo->AddComponent<Camera>();
    }

    // Returns the renderer so that a test can adjust its material or shadow flags before the first
    // step.
    MeshRenderer* Add(const std::string& name, PrimitiveType type, const Vector3& pos, bool transparent = false) {
        GameObject* go = w.Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->primitive = type;
        r->material.transparent = transparent;
        return r;
    }

    std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& i : items) out.push_back(i.object->name);
        return out;
    }

    // The cast is unchecked, so it holds only while the RenderSystem runs on a NullRenderer. A
    // test that installs another backend must not use this helper.
    const NullRenderer& backend() { return static_cast<NullRenderer&>(render->backend()); }

    // The world owns the objects behind the two pointers below, so they are valid only as long as
    // it lives.
    World w;
    RenderSystem* render;
    Camera* camera;
};

TEST_F(RenderSystemTest, SplitsOpaqueAndTransparentAndSortsTransparentBackToFront) {
    Add("Near", PrimitiveType::Box, {0, 0, -4});
    Add("Far", PrimitiveType::Box, {0, 0, 4});
    Add("GlassNear", PrimitiveType::Sphere, {1, 0, -3}, true);
    Add("GlassFar", PrimitiveType::Sphere, {1, 0, 3}, true);
    MeshRenderer* late = Add("Overlay", PrimitiveType::Quad, {0, 0, 5}, true);
    // At z = 5 the overlay is the farthest transparent object and depth alone would draw it first.
    // The queue value is compared before depth.
    late->material.renderQueue = 3100;  // later queue draws last whatever its depth
    w.Step();
    ASSERT_EQ(backend().framesRendered, 1);
    ASSERT_EQ(backend().lastFrame.views.size(), 1u);
    const CameraView& v = backend().lastFrame.views[0];
    // This order is both creation order and near to far, so the check does not tell the two apart.
    EXPECT_EQ(Names(v.opaque), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(Names(v.transparent), (std::vector<std::string>{"GlassFar", "GlassNear", "Overlay"}));
}

TEST_F(RenderSystemTest, SkipsInactiveDisabledCulledAndOffScreenRenderers) {
    Add("Shown", PrimitiveType::Box, {0, 0, 0});
    Add("Inactive", PrimitiveType::Box, {0, 0, 0})->gameObject()->SetActive(false);
    Add("Disabled", PrimitiveType::Box, {0, 0, 0})->SetEnabled(false);
    // The camera at z = -10 looks towards positive z, so z = -30 lies behind it.
    Add("Behind", PrimitiveType::Box, {0, 5, -30});
    MeshRenderer* masked = Add("Masked", PrimitiveType::Box, {0, 0, 0});
    masked->gameObject()->SetLayer(5);
    // Clears bit 5 and leaves the other layers visible.
    camera->cullingMask = LayerMask(~(1 << 5));
    auto* empty = Add("EmptyMesh", PrimitiveType::Box, {0, 0, 0});
    empty->EditableMesh();  // procedural mesh with no triangles yet
    w.Step();
    EXPECT_EQ(Names(backend().lastFrame.views[0].opaque), (std::vector<std::string>{"Shown"}));
}

TEST_F(RenderSystemTest, TextureCamerasDrawFirstAndRegisterTheirTexture) {
    GameObject* previewGo = w.Create("Preview Camera");
    auto* preview = previewGo->AddComponent<Camera>();
    preview->targetTexture = "SkinPreview";
    preview->targetWidth = 256;
    preview->targetHeight = 384;
    // Sorting by depth alone would put this camera last. Having a target texture moves it ahead of
    // the cameras that draw to the screen, which then follow by depth.
    preview->depth = 10;
    GameObject* uiGo = w.Create("UI Camera");
    uiGo->AddComponent<Camera>()->depth = -1;
    w.Step();
    const auto& views = backend().lastFrame.views;
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].target, "SkinPreview");
    EXPECT_EQ(views[0].width, 256);
    EXPECT_EQ(views[1].camera->gameObject()->name, "UI Camera");
    EXPECT_EQ(views[2].camera, camera);
    const RenderTexture* tex = render->textures().Find("SkinPreview");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->height, 384);
    // One step has rendered into the texture once.
    EXPECT_EQ(tex->contentVersion, 1u);
}

TEST_F(RenderSystemTest, BlobShadowsLandOnTheReceiverBelowOpaqueCasters) {
    MeshRenderer* floor = Add("Floor", PrimitiveType::Plane, {0, 0, 0});
    floor->castShadows = false;
    Add("Crate", PrimitiveType::Box, {1, 0.5f, 0});
    Add("Ghost", PrimitiveType::Box, {-1, 0.5f, 0}, true);
    MeshRenderer* shy = Add("Shy", PrimitiveType::Box, {-2, 0.5f, 0});
    shy->castShadows = false;
    // The floor spans -5 to 5, so at x = 20 there is no receiver underneath and no shadow.
    Add("Outside", PrimitiveType::Box, {20, 0.5f, 0});  // beyond the floor's edge
    auto* table = Add("Table", PrimitiveType::Box, {3, 1.0f, 2});
    // The table both casts onto the floor and receives the cup's shadow. Its top is at 1.0 + 0.2 /
    // 2 = 1.1.
    table->gameObject()->transform()->SetLocalScale({2, 0.2f, 2});
    Add("Cup", PrimitiveType::Box, {3, 1.6f, 2})->gameObject()->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    w.Step();
    const auto& shadows = backend().lastFrame.views[0].shadows;
    // Ghost is transparent, Shy and the floor have casting switched off, and Outside has nothing
    // below it.
    ASSERT_EQ(shadows.size(), 3u);  // crate, table and cup
    EXPECT_NEAR(shadows[0].center.x, 1, 1e-4f);
    // Shadows sit 0.01 above their receiver: 0.01 over the floor here, and 1.1 + 0.01 = 1.11 on
    // the table for the cup.
    EXPECT_NEAR(shadows[0].center.y, 0.01f, 1e-4f);
    EXPECT_NEAR(shadows[1].center.y, 0.01f, 1e-4f);
    EXPECT_NEAR(shadows[2].center.y, 1.11f, 1e-4f) << "the cup's shadow lies on the table top";
    EXPECT_GT(shadows[0].strength, 0);
}

TEST_F(RenderSystemTest, BillboardsTurnToTheCameraAndParticlesSortBackToFront) {
    MeshRenderer* sprite = Add("Sprite", PrimitiveType::Quad, {0, 1, 0});
    sprite->gameObject()->AddComponent<Billboard>();
    auto* fx = w.Create("Fx")->AddComponent<ParticleSystem>();
    fx->burstCount = 10;
    fx->Play();
    w.Step();
    const CameraView& v = backend().lastFrame.views[0];
    ASSERT_EQ(v.opaque.size(), 1u);
    // The quad's front (-Z) faces the camera.
    Vector3 front = -Vector3(v.opaque[0].model[2]);
    Vector3 toCamera = glm::normalize(camera->transform()->position() - Vector3(0, 1, 0));
    // Both vectors have unit length, so a dot product above 0.99 means they are within about 8
    // degrees of each other.
    EXPECT_GT(glm::dot(glm::normalize(front), toCamera), 0.99f);
    ASSERT_EQ(v.particles.size(), 10u);
    // Depth may stay equal but never rises along the list, so the farthest particles are drawn
    // first.
    for (size_t i = 1; i < v.particles.size(); ++i) EXPECT_GE(v.particles[i - 1].depth, v.particles[i].depth);
}

TEST_F(RenderSystemTest, LightAndSceneLookComeFromTheScene) {
    w.Step();
    EXPECT_FALSE(backend().lastFrame.lighting.hasLight);
    GameObject* sun = w.Create("Sun");
    // A light shines along its object's forward axis, so this turn makes the direction's y equal
    // to -1.
    sun->transform()->SetRotation(math::Euler(90, 0, 0));  // straight down
    sun->AddComponent<Light>()->intensity = 0.8f;
    auto* settings = w.Create("Look")->AddComponent<RenderSettings>();
    settings->look.fogEnd = 42;
    w.Step();
    const FrameLighting& l = backend().lastFrame.lighting;
    EXPECT_TRUE(l.hasLight);
    EXPECT_NEAR(l.direction.y, -1, 1e-4f);
    EXPECT_EQ(l.intensity, 0.8f);
    EXPECT_EQ(l.look.fogEnd, 42);
}

TEST_F(RenderSystemTest, PointLightsJoinTheSunAndTheNearestEightAreKept) {
    // Builds a point light with fixed colour and intensity, so tests vary only its place and
    // range.
    auto lamp = [&](const std::string& name, Vector3 at, float range = 6) {
        GameObject* go = w.Create(name);
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->lightType = LightType::Point;
        l->range = range;
        l->intensity = 1.5f;
        l->color = Color{1, 0.5f, 0.2f, 1};
        return l;
    };
    Light* first = lamp("Lamp", {1, 2, 3});
    w.Create("Sun")->AddComponent<Light>()->intensity = 0.6f;  // after a lamp: still the sun
    w.Step();
    const FrameLighting& l = backend().lastFrame.lighting;
    ASSERT_TRUE(l.hasLight);
    EXPECT_EQ(l.intensity, 0.6f) << "a point light is not the directional light";
    ASSERT_EQ(l.points.size(), 1u);
    EXPECT_EQ(l.points[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(l.points[0].range, 6.0f);
    EXPECT_EQ(l.points[0].intensity, 1.5f);

    // Also keeps this lamp from taking one of the eight places in the count below.
    first->SetEnabled(false);
    w.Step();
    EXPECT_TRUE(backend().lastFrame.lighting.points.empty()) << "a switched-off lamp lights nothing";

    // Twelve lamps marching away from the camera at (0, 5, -10): the eight nearest stay.
    for (int i = 0; i < 12; ++i) lamp("Row" + std::to_string(i), {0, 0, float(i * 4)});
    w.Step();
    const auto& points = backend().lastFrame.lighting.points;
    ASSERT_EQ(points.size(), size_t(Light::MaxPointLights));
    // The rows stand at z = 0, 4, 8 and so on up to 44. The eight nearest end at z = 28, and the
    // ninth, at z = 32, would break this bound.
    for (const PointLightItem& p : points) EXPECT_LT(p.position.z, 32.0f);
}

TEST(RenderComponentsTest, RegisteredUnderTheirNamesAndClonesOwnTheirMesh) {
    ComponentRegistry reg;
    RegisterRenderComponents(reg);
    for (const char* name : {"MeshRenderer", "Billboard", "Light", "RenderSettings", "ParticleSystem"})
        EXPECT_NE(reg.Create(name), nullptr) << name;
    World w;
    GameObject* go = w.Create("Cone");
    auto* r = go->AddComponent<MeshRenderer>();
    // EditableMesh() gives the renderer a mesh of its own to fill, which is what the clone then
    // has to duplicate.
    BuildFan(r->EditableMesh(), 60, 3, 6, Color::White(), Color::White());
    GameObject* copy = w->Instantiate(go);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(rc->mesh);
    // Different pointers with equal vertices show a deep copy: editing one object's mesh leaves
    // the other's alone.
    EXPECT_NE(rc->mesh.get(), r->mesh.get());
    EXPECT_EQ(rc->mesh->vertices, r->mesh->vertices);
}

}  // namespace
}  // namespace engine
