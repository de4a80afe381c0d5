#pragma once
// Dresses a character: spawns the skin model of the equipped skin item (or the default
// one) under the model root, has the fighter put the weapon into its hands, gives the
// model the character's layer and rebuilds the ragdoll from its bones at the end of the
// frame. Every change of the equipment dresses the character again.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace VantorGame::Combat {
class Fighter;
}

namespace VantorGame::Core {
class RagdollController;
}

namespace VantorGame::Inventories {
class Equipment;
class SkinSuite;
class SkinSuiteConfig;
class WeaponConfig;
}  // namespace VantorGame::Inventories

namespace VantorGame::Control {

class SkinSuiteController : public engine::Component {
public:
    /// Shown when nothing is equipped.
    std::shared_ptr<Inventories::SkinSuiteConfig> defaultSkinSuite;
    /// Parent of the spawned skin model.
    engine::Ref<engine::Transform> modelRoot;
    /// Put into an empty weapon slot.
    std::shared_ptr<Inventories::WeaponConfig> defaultWeapon;
    /// Found by InitSkinSuiteController; may be none.
    engine::Ref<Inventories::Equipment> equipment;
    /// The skin item last spawned.
    std::shared_ptr<Inventories::SkinSuiteConfig> currentSkinSuiteConfig;
    engine::Ref<Inventories::SkinSuite> currentSkinSuite;
    engine::Ref<Core::RagdollController> rc;
    engine::Ref<Combat::Fighter> fighter;

    SkinSuiteController() = default;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Called by the owning controller at its creation.
    void InitSkinSuiteController();
    /// Called by the owning controller on its first frame: equips the defaults into empty
    /// slots, dresses the character and follows the equipment from then on.
    void StartSkinSuiteController();
    /// Dresses the character in the equipment's skin (the default when the slot is empty).
    void UpdateAvatarSuite();
    /// Spawns `skinSuite` and re-attaches the weapon, layer and ragdoll to it.
    void EquipSkinSuite(const std::shared_ptr<Inventories::SkinSuiteConfig>& skinSuite);
    /// Only spawns `skinSuite` under the model root and returns the model.
    Inventories::SkinSuite* AttachSkinSuite(const std::shared_ptr<Inventories::SkinSuiteConfig>& skinSuite);
    /// Rebuilds the ragdoll at the end of the frame, once the replaced model is gone.
    engine::Routine DelayInitRagdoll();
};

}  // namespace VantorGame::Control
