#include "DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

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

/// A white rounded square (or a disc) with a soft edge, for nine-sliced panels.
std::shared_ptr<Sprite> RoundedSprite(int size, float radius) {
    auto tex = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded square, in pixels.
            float px = std::abs(float(x) + 0.5f - size * 0.5f) - (size * 0.5f - radius);
            float py = std::abs(float(y) + 0.5f - size * 0.5f) - (size * 0.5f - radius);
            float d = glm::length(glm::max(Vector2(px, py), Vector2(0))) + std::min(std::max(px, py), 0.0f) - radius;
            tex->SetPixel(x, y, Color(1, 1, 1, math::Clamp01(0.5f - d)));
        }
    }
    tex->Apply();
    auto sprite = Sprite::Create(tex);
    sprite->border = Vector4(radius, radius, radius, radius);
    return sprite;
}

RectTransform* Widget(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = e.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Text* Label(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    const char* text, int fontSize, const Color& colour, bool bold = false) {
    auto* t = Widget(e, name, parent, anchor, pos, size)->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    return t;
}

engine::Image* Panel(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     const std::shared_ptr<Sprite>& sprite, const Color& colour) {
    auto* img = Widget(e, name, parent, anchor, pos, size)->gameObject()->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->type = engine::Image::Type::Sliced;
    img->color = colour;
    return img;
}

void BuildDemoUi(Engine& e) {
    GameObject* canvasGo = e.CreateGameObject("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    auto rounded = RoundedSprite(64, 24);

    engine::Image* title = Panel(e, "Title", canvas, {0.5f, 1}, {0, -170}, {920, 250}, rounded, {0.1f, 0.14f, 0.22f, 0.78f});
    Label(e, "Title Text", title->transform(), {0.5f, 0.5f}, {0, 38}, {880, 110}, "潜行特工", 84, Color::White(), true);
    Label(e, "Subtitle", title->transform(), {0.5f, 0.5f}, {0, -62}, {880, 70}, "VANTOR · Stealth Agent", 46,
          {0.62f, 0.86f, 1, 1});

    engine::Image* button = Panel(e, "Start Button", canvas, {0.5f, 0}, {0, 330}, {600, 160}, rounded,
                                  {0.98f, 0.6f, 0.18f, 1});
    button->gameObject()->AddComponent<Button>();
    Label(e, "Text", button->transform(), {0.5f, 0.5f}, {0, 0}, {580, 140}, "开始游戏  START", 62, Color::White(), true);

    Label(e, "Hint", canvas, {0.5f, 0}, {0, 170}, {1000, 80}, "按住空格键前进 · Hold SPACE to move", 40,
          {0.2f, 0.23f, 0.3f, 1});

    // A countdown ring: a radially filled disc inside a faded group.
    RectTransform* timer = Widget(e, "Timer", canvas, {1, 1}, {-110, -420}, {150, 150});
    timer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
    auto disc = RoundedSprite(64, 32);
    Panel(e, "Ring Back", timer->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}, disc, {0.1f, 0.14f, 0.22f, 0.6f})
        ->type = engine::Image::Type::Simple;
    engine::Image* ring = Panel(e, "Ring", timer->transform(), {0.5f, 0.5f}, {0, 0}, {124, 124}, disc,
                                {0.35f, 0.9f, 0.55f, 1});
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->SetFillAmount(0.7f);
    Label(e, "Seconds", timer->transform(), {0.5f, 0.5f}, {0, 0}, {120, 80}, "7", 56, Color::White(), true);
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
    ps->startColor = {1, 0.7f, 0.25f, 1};
    ps->endColor = {0.9f, 0.2f, 0.05f, 0};
    ps->additive = false;
    ps->Play();

    BuildDemoUi(e);
}

}  // namespace vantor
