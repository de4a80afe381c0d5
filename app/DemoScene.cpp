#include "DemoScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace vantor {

using namespace engine;

namespace {

MeshRenderer* Solid(Engine& e, const char* name, PrimitiveType type, const Vector3& pos, const Vector3& scale,
                    const Color& colour, Transform* parent = nullptr) {
    GameObject* go = e.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitive = type;
    r->material.color = colour;
    return r;
}

}  // namespace

void BuildDemoScene(Engine& e) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 13, -8.5f});
    cam->transform()->LookAt({0, 0, 2.5f});
    cam->AddComponent<Camera>()->fieldOfView = 50;

    GameObject* sun = e.CreateGameObject("Directional Light");
    sun->transform()->SetRotation(math::Euler(55, -35, 0));
    sun->AddComponent<Light>();
    e.CreateGameObject("Render Settings")->AddComponent<RenderSettings>();

    MeshRenderer* floor = Solid(e, "Floor", PrimitiveType::Box, {0, -0.1f, 2}, {10, 0.2f, 18}, {0.86f, 0.84f, 0.79f});
    floor->castShadows = false;
    const Color wall{0.36f, 0.56f, 0.62f};
    Solid(e, "Wall Left", PrimitiveType::Box, {-5.25f, 0.75f, 2}, {0.5f, 1.5f, 18}, wall);
    Solid(e, "Wall Right", PrimitiveType::Box, {5.25f, 0.75f, 2}, {0.5f, 1.5f, 18}, wall);
    Solid(e, "Wall Back", PrimitiveType::Box, {0, 0.75f, 11.25f}, {11, 1.5f, 0.5f}, wall);
    Solid(e, "Wall Middle", PrimitiveType::Box, {-2.5f, 0.75f, 5}, {5, 1.5f, 0.5f}, wall);

    const Color crate{0.82f, 0.58f, 0.32f};
    Solid(e, "Crate", PrimitiveType::Box, {2.6f, 0.5f, 0.5f}, {1, 1, 1}, crate);
    Solid(e, "Crate (1)", PrimitiveType::Box, {3.7f, 0.5f, 0.7f}, {1, 1, 1}, crate);
    MeshRenderer* top = Solid(e, "Crate (2)", PrimitiveType::Box, {3.1f, 1.4f, 0.6f}, {0.8f, 0.8f, 0.8f}, crate);
    top->transform()->SetLocalEulerAngles({0, 20, 0});
    Solid(e, "Barrel", PrimitiveType::Cylinder, {-2.8f, 0.6f, 1.5f}, {0.8f, 0.6f, 0.8f}, {0.86f, 0.26f, 0.22f});

    MeshRenderer* spy = Solid(e, "Spy", PrimitiveType::Capsule, {0, 1, -2}, {0.8f, 1, 0.8f}, {0.22f, 0.48f, 0.92f});
    Solid(e, "Visor", PrimitiveType::Box, {0, 0.45f, 0.4f}, {0.7f, 0.18f, 0.3f}, {0.1f, 0.12f, 0.18f}, spy->transform());

    MeshRenderer* soldier =
        Solid(e, "Soldier", PrimitiveType::Capsule, {1.5f, 1, 8}, {0.8f, 1, 0.8f}, {0.42f, 0.52f, 0.28f});
    soldier->transform()->SetLocalEulerAngles({0, 200, 0});
    Solid(e, "Helmet", PrimitiveType::Sphere, {0, 0.8f, 0}, {0.95f, 0.5f, 0.95f}, {0.32f, 0.4f, 0.2f},
          soldier->transform());
    GameObject* fanGo = e.CreateGameObject("Vision Cone", soldier->transform());
    fanGo->transform()->SetLocalPosition({0, -0.95f, 0});
    fanGo->transform()->SetLocalScale({1.25f, 1, 1.25f});
    auto* fan = fanGo->AddComponent<MeshRenderer>();
    BuildFan(fan->EditableMesh(), 70, 5.5f, 24, {1, 0.85f, 0.2f, 0.55f}, {1, 0.55f, 0.1f, 0.12f});
    fan->material.transparent = true;
    fan->material.unlit = true;
    fan->castShadows = false;

    MeshRenderer* cone = Solid(e, "Marker", PrimitiveType::Cone, {-1.5f, 0.5f, 9}, {0.7f, 1, 0.7f}, {1, 1, 1, 0.5f});
    cone->material.color = {0.3f, 0.85f, 0.55f, 0.55f};
    cone->material.transparent = true;

    MeshRenderer* lamp = Solid(e, "Lamp", PrimitiveType::Sphere, {-4.5f, 1.9f, 8}, {0.4f, 0.4f, 0.4f},
                               {1, 0.95f, 0.7f});
    lamp->material.emission = {0.6f, 0.5f, 0.2f, 1};
    lamp->castShadows = false;

    GameObject* sparks = e.CreateGameObject("Sparks");
    sparks->transform()->SetPosition({-2.8f, 1.3f, 1.5f});
    sparks->transform()->SetRotation(math::Euler(-90, 0, 0));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->coneAngle = 35;
    ps->startSpeed = 3.5f;
    ps->gravityModifier = 0.6f;
    ps->startLifetime = 1.2f;
    ps->burstCount = 24;
    ps->looping = true;
    ps->emissionRate = 20;
    ps->startSize = 0.28f;
    ps->Play();
}

}  // namespace vantor
