#include "app/SkinIcons.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "app/GlRenderer.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

constexpr const char* kStagePrefab = "prefabs/ui/SkinStage";
constexpr const char* kTexture = "SkinIcon";
// Frames drawn before the shot: the model's idle pose settles, the same on every run.
constexpr int kSettleFrames = 4;
// A three-quarter view, the face turned a little towards the light.
constexpr float kTurnDegrees = -28.0f;
// What the square shows: this much of the model from its top down (the same scale for
// every skin, so hats fit and the bodies match), and a margin above.
constexpr float kShownHeight = 0.98f;
constexpr float kTopMargin = 0.06f;
constexpr float kFieldOfView = 24.0f;

/// World bounds of every mesh drawn under `root`.
bool BoundsOf(engine::GameObject* root, engine::MeshBounds& out) {
    bool any = false;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::MeshBounds b = r->worldBounds();
        if (!any) out = b;
        out.min = glm::min(out.min, b.min);
        out.max = glm::max(out.max, b.max);
        any = true;
    }
    return any;
}

}  // namespace

class SkinIconStudio::Stage {
public:
    engine::GameObject* root = nullptr;
    VantorGame::UI::AvatarUI* avatar = nullptr;
    engine::Transform* turntable = nullptr;
    engine::Camera* camera = nullptr;
};

SkinIconStudio::SkinIconStudio(engine::Engine& engine, App& app, SkinIconLook look) : eng(engine), app(app), look(look) {}

bool SkinIconStudio::Open(std::string& error) {
    std::vector<engine::LoadError> errors;
    auto prefab = engine::AssetDatabase::Current().LoadPrefab(kStagePrefab, &errors);
    if (!prefab) {
        error = std::string(kStagePrefab) + " does not load" + (errors.empty() ? "" : ": " + errors.front().ToString());
        return false;
    }
    auto s = std::make_shared<Stage>();
    s->root = prefab->Instantiate(eng);
    s->avatar = s->root ? s->root->GetComponentInChildren<VantorGame::UI::AvatarUI>() : nullptr;
    engine::Camera* camera = s->avatar ? s->avatar->lookCamera.Get() : nullptr;
    auto* turn = s->root ? s->root->GetComponentInChildren<VantorGame::UI::RotatePlayerUI>() : nullptr;
    if (!s->avatar || !camera || !turn) {
        error = std::string(kStagePrefab) + " has no AvatarUI with a lookCamera and a RotatePlayerUI";
        return false;
    }
    s->turntable = turn->transform();
    // The icons bring their own exposure (below) and highlight roll-off; the live
    // preview's dimming of the lamps is not theirs.
    s->avatar->lightScale = 1;
    s->avatar->rt = kTexture;
    const int side = look.size * std::max(1, look.supersample);
    camera->targetTexture = kTexture;
    camera->targetWidth = side;
    camera->targetHeight = side;
    camera->backgroundColor = engine::Color(0, 0, 0, 0);
    camera->fieldOfView = kFieldOfView;
    camera->transform()->SetLocalRotation(engine::math::Euler(0, 180, 0));
    s->camera = camera;

    // The stage brings its own key, fill and rim lights; here only the sun and the
    // ambient of a plain studio (no sky, no fog) are added. All of it is dimmed to the
    // shot's exposure: lit at full strength a white suit clips to flat white.
    const float exposure = std::clamp(look.exposure, 0.1f, 1.0f);
    for (auto* light : s->root->GetComponentsInChildren<engine::Light>()) light->intensity *= exposure;
    auto* settings = eng.CreateGameObject("Icon Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = false;
    settings->look.fog = false;
    settings->look.ambientColor = engine::Color(0.40f * exposure, 0.42f * exposure, 0.48f * exposure, 1);
    settings->look.groundColor = engine::Color(settings->look.groundColor.r * exposure,
                                               settings->look.groundColor.g * exposure,
                                               settings->look.groundColor.b * exposure, 1);
    auto* key = eng.CreateGameObject("Icon Sun")->AddComponent<engine::Light>();
    key->transform()->SetRotation(engine::math::Euler(35, 150, 0));
    key->intensity = 0.3f * exposure;
    stage = std::move(s);
    return true;
}

engine::Picture SkinIconStudio::Shoot(const std::shared_ptr<VantorGame::Inventories::SkinSuiteConfig>& skin,
                                      std::string& error) {
    if (!stage) {
        error = "the icon stage is not open";
        return {};
    }
    if (!skin || !skin->equippedPrefab) {
        error = (skin ? "skin " + skin->name : std::string("a skin")) + " has no model (equippedPrefab)";
        return {};
    }
    stage->avatar->SetSkinSuiteConfig(skin);
    if (!stage->avatar->CurrentSkinSuite()) {
        error = "skin " + skin->name + ": its model did not spawn";
        return {};
    }
    stage->turntable->SetLocalRotation(engine::math::Euler(0, kTurnDegrees, 0));
    for (int i = 0; i < kSettleFrames; ++i)
        if (!app.Frame(1.0f / 60.0f)) {
            error = "the window closed";
            return {};
        }
    // Frame the posed model: its top near the square's top edge, centred across.
    engine::MeshBounds bounds;
    if (!BoundsOf(stage->avatar->CurrentSkinSuite()->gameObject(), bounds)) {
        error = "skin " + skin->name + ": its model draws nothing";
        return {};
    }
    const float half = 0.5f * (kShownHeight + kTopMargin);
    const float distance = half / std::tan(glm::radians(kFieldOfView * 0.5f));
    // Across, halfway between the body's axis and the middle of everything drawn: the
    // pistol arm stretches out to one side and would push the body off centre.
    const float across = 0.5f * (bounds.center().x + stage->turntable->position().x);
    stage->camera->transform()->SetPosition({across, bounds.max.y + kTopMargin - half, bounds.max.z + distance});
    if (!app.Frame(1.0f / 60.0f)) {
        error = "the window closed";
        return {};
    }
    engine::Picture big;
    if (!app.renderer() || !app.renderer()->ReadTexture(kTexture, big)) {
        error = "the icon texture was not drawn";
        return {};
    }
    engine::Picture icon = Downsample(big, std::max(1, look.supersample));
    RestoreExposure(icon, look.exposure);
    return icon;
}

void RestoreExposure(engine::Picture& picture, float exposure) {
    // Brightness goes through 1 - (1 - y)^p with p = 1 / exposure: its slope at black is
    // 1 / exposure (undoing the dimming) and it flattens to no slope at white.
    const double p = 1.0 / std::clamp(double(exposure), 0.1, 1.0);
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        uint8_t* px = &picture.pixels[i];
        const double y = (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]) / 255.0;
        if (y <= 0) continue;
        const double gain = (1.0 - std::pow(1.0 - std::min(y, 1.0), p)) / y;
        for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::lround(std::min(255.0, px[c] * gain)));
    }
}

engine::Picture Downsample(const engine::Picture& big, int factor) {
    engine::Picture out;
    if (big.empty() || factor < 1) return out;
    out.width = big.width / factor;
    out.height = big.height / factor;
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    const double n = double(factor) * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const uint8_t* p = big.At(x * factor + dx, y * factor + dy);
                    const double w = p[3] / 255.0;
                    r += p[0] * w;
                    g += p[1] * w;
                    b += p[2] * w;
                    a += w;
                }
            uint8_t* o = &out.pixels[(size_t(y) * out.width + x) * 4];
            if (a > 0) {
                o[0] = uint8_t(std::lround(r / a));
                o[1] = uint8_t(std::lround(g / a));
                o[2] = uint8_t(std::lround(b / a));
            }
            o[3] = uint8_t(std::lround(a / n * 255.0));
        }
    return out;
}

}  // namespace vantor
