/*
 * Stages a character model for a camera that draws into a named texture. Start wires the camera,
 * dims the point lights and spawns the default skin if none is shown yet. Setting a skin spawns
 * the model first and then its weapon, because the weapon takes its hands and animator from the
 * current model.
 */
#include "game/UI/AvatarUI.h"

#include <algorithm>

#include "game/Combat/Weapon.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Utils/GameUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace VantorGame::UI {
namespace {
// Layer given to the spawned model and weapon, children included.
constexpr const char* kPreviewLayer = "UI";
}

void ModelUI::Reflect(engine::Reflector& r) {
    r.Field("lookCamera", lookCamera);
    r.Field("rt", rt);
}

void ModelUI::Start() {
    if (auto* camera = lookCamera.Get()) camera->targetTexture = rt;
}

void AvatarUI::Reflect(engine::Reflector& r) {
    ModelUI::Reflect(r);
    r.Field("modelRoot", modelRoot);
    r.Field("defaultSkinSuite", defaultSkinSuite);
    r.Field("defaultWeapon", defaultWeapon);
    r.Field("renderObj", renderObj);
    r.Field("lightScale", lightScale);
}

void AvatarUI::Start() {
    // The base class binds the camera to its texture; without this call the preview has no target.
    ModelUI::Start();
    // Only point lights: their range keeps them on the stage, while a directional light
    // would light the whole level if it is the one the frame uses.
    const float scale = std::clamp(lightScale, 0.0f, 1.0f);
    // The scale is clamped to 0..1, so lamps can be dimmed but not brightened: at 0.5 an intensity
    // of 2 becomes 1. Multiplying in place means a second pass would dim them again.
    for (auto* light : gameObject()->GetComponentsInChildren<engine::Light>(true))
        if (light->lightType == engine::LightType::Point) light->intensity *= scale;
    // A skin chosen before Start is kept.
    if (!currentSkinSuite.Get()) SetSkinSuiteConfig(defaultSkinSuite);
}

void AvatarUI::SetSkinSuiteConfig(const std::shared_ptr<Inventories::SkinSuiteConfig>& config) {
    auto* root = modelRoot.Get();
    if (!config || !root) return;
    currentSkinSuite.Reset(config->Spawn(root));
    // Must follow the new currentSkinSuite, or the weapon would go to the previous model's hands.
    SetWeaponConfig(defaultWeapon);
    if (auto* suite = currentSkinSuite.Get())
        Utils::GameUtils::UpdateChildsLayer(suite->transform(), engine::Layers::NameToLayer(kPreviewLayer));
}

void AvatarUI::SetWeaponConfig(const std::shared_ptr<Inventories::WeaponConfig>& config) {
    auto* suite = currentSkinSuite.Get();
    if (!suite || !config) return;
    auto* animator = suite->gameObject()->GetComponentInChildren<engine::Animator>();
    currentWeapon.Reset(config->Spawn(suite->rightHandTransform.Get(), suite->leftHandTransform.Get(), animator));
    // Set here as well, since a weapon can be changed without a new skin.
    if (auto* weapon = currentWeapon.Get())
        Utils::GameUtils::UpdateChildsLayer(weapon->transform(), engine::Layers::NameToLayer(kPreviewLayer));
}

}  // namespace VantorGame::UI
