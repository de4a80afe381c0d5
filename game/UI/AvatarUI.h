#pragma once
// The skin shop's preview: a camera off in its own corner of the world draws the chosen
// skin (holding the default weapon) into a named render texture the page shows.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace VantorGame::Inventories {
class SkinSuite;
class SkinSuiteConfig;
class WeaponConfig;
}  // namespace VantorGame::Inventories

namespace VantorGame::Combat {
class Weapon;
}

namespace VantorGame::UI {

/// A camera drawing into a render texture by name.
class ModelUI : public engine::Component {
public:
    engine::Ref<engine::Camera> lookCamera;
    /// The render texture's name (the camera's target, a RawImage's renderTexture).
    std::string rt = "SkinPreview";

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }
    const std::string& GetRenderTexture() const { return rt; }
};

class AvatarUI : public ModelUI {
public:
    engine::Ref<engine::Transform> modelRoot;
    std::shared_ptr<Inventories::SkinSuiteConfig> defaultSkinSuite;
    std::shared_ptr<Inventories::WeaponConfig> defaultWeapon;
    engine::Ref<engine::GameObject> renderObj;
    /// The stage's own lamps (its point lights) shine at this share of their authored
    /// strength in the live preview, so a skin reads as it does in play and on its icon
    /// (drawn at the same share) instead of clipping to flat white. Applied once, at Start.
    float lightScale = 1;

    void Reflect(engine::Reflector& r) override;
    void Start() override;

    /// Shows `config` (the previous model goes) holding the default weapon.
    void SetSkinSuiteConfig(const std::shared_ptr<Inventories::SkinSuiteConfig>& config);
    /// Puts `config` in the shown model's hands; nothing without a model.
    void SetWeaponConfig(const std::shared_ptr<Inventories::WeaponConfig>& config);
    Inventories::SkinSuite* CurrentSkinSuite() const { return currentSkinSuite.Get(); }

private:
    engine::Ref<Inventories::SkinSuite> currentSkinSuite;
    engine::Ref<Combat::Weapon> currentWeapon;
};

}  // namespace VantorGame::UI
