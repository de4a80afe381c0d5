#include "game/Control/SkinSuiteController.h"

#include "game/Combat/Fighter.h"
#include "game/Core/RagdollController.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Shared/IUIPort.h"
#include "game/Utils/GameUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"

namespace VantorGame::Control {

using Inventories::EquipLocation;
using Inventories::SkinSuiteConfig;

void SkinSuiteController::Reflect(engine::Reflector& r) {
    r.Field("defaultSkinSuite", defaultSkinSuite);
    r.Field("modelRoot", modelRoot);
    r.Field("defaultWeapon", defaultWeapon);
    r.Method("InitSkinSuiteController", &SkinSuiteController::InitSkinSuiteController);
    r.Method("StartSkinSuiteController", &SkinSuiteController::StartSkinSuiteController);
    r.Method("UpdateAvatarSuite", &SkinSuiteController::UpdateAvatarSuite);
}

void SkinSuiteController::Awake() {
    fighter.Reset(GetComponent<Combat::Fighter>());
    rc.Reset(GetComponent<Core::RagdollController>());
    // A character without equipment (a soldier) always wears its default skin: its template
    // is read and planned here, while the level loads, not in the first frame of play.
    if (!GetComponent<Inventories::Equipment>() && defaultSkinSuite && defaultSkinSuite->equippedPrefab)
        defaultSkinSuite->equippedPrefab->Preload();
}

void SkinSuiteController::InitSkinSuiteController() {
    currentSkinSuiteConfig = defaultSkinSuite;
    equipment.Reset(GetComponent<Inventories::Equipment>());
}

void SkinSuiteController::StartSkinSuiteController() {
    Inventories::Equipment* e = equipment.Get();
    // A character with nothing worn yet (a new game) gets its default skin from the shop,
    // which puts it into the inventory (so the shop shows it owned) and wears it. A skin
    // already worn stays: wearing the default at every level start would undo the
    // player's choice. Characters without equipment (soldiers) are none of the shop's.
    if (e && defaultSkinSuite && !e->GetItemInSlot(EquipLocation::SkinSuit))
        if (auto* ui = Shared::IUIPort::Instance()) ui->ActivateSkinByName(defaultSkinSuite->name);
    if (e && !e->GetItemInSlot(EquipLocation::SkinSuit)) e->AddItem(EquipLocation::SkinSuit, defaultSkinSuite);
    if (e && !e->GetItemInSlot(EquipLocation::Weapon)) e->AddItem(EquipLocation::Weapon, defaultWeapon);
    if (!e) {
        EquipSkinSuite(defaultSkinSuite);
        return;
    }
    UpdateAvatarSuite();
    // A second start must not dress the character twice per change.
    e->equipmentUpdated.RemoveListener(this, &SkinSuiteController::UpdateAvatarSuite);
    e->equipmentUpdated.AddListener(this, &SkinSuiteController::UpdateAvatarSuite);
}

void SkinSuiteController::UpdateAvatarSuite() {
    std::shared_ptr<SkinSuiteConfig> skin = defaultSkinSuite;
    if (Inventories::Equipment* e = equipment.Get()) {
        if (auto item = e->GetItemInSlot(EquipLocation::SkinSuit)) {
            skin = std::dynamic_pointer_cast<SkinSuiteConfig>(item);
            if (!skin) {
                // Showing no body at all would leave the character invisible and unhittable.
                engine::Log::Error("SkinSuiteController on '" + name() + "': the skin slot holds '" + item->name +
                                   "', which is no skin; showing the default skin");
                skin = defaultSkinSuite;
            }
        }
    }
    EquipSkinSuite(skin);
}

void SkinSuiteController::EquipSkinSuite(const std::shared_ptr<SkinSuiteConfig>& skinSuite) {
    currentSkinSuiteConfig = skinSuite;
    currentSkinSuite.Reset(AttachSkinSuite(skinSuite));
    if (Combat::Fighter* f = fighter.Get()) f->UpdateWeapon(currentSkinSuite.Get());
    Utils::GameUtils::UpdateChildsLayer(transform(), gameObject()->layer());
    StartCoroutine(DelayInitRagdoll());
}

Inventories::SkinSuite* SkinSuiteController::AttachSkinSuite(const std::shared_ptr<SkinSuiteConfig>& skinSuite) {
    if (!skinSuite) {
        engine::Log::Error("SkinSuiteController on '" + name() + "': no skin to show");
        SkinSuiteConfig::DestroyOldSkinSuite(modelRoot ? modelRoot.Get() : transform());
        return nullptr;
    }
    engine::Transform* root = modelRoot.Get();
    if (!root) {
        // A skin spawned at the scene root would not follow the character.
        engine::Log::Error("SkinSuiteController on '" + name() + "': no model root; the skin goes under the character");
        root = transform();
    }
    return skinSuite->Spawn(root);
}

engine::Routine SkinSuiteController::DelayInitRagdoll() {
    co_await engine::EndOfFrame{};
    if (Core::RagdollController* ragdoll = rc.Get()) ragdoll->InitRagdoll();
}

}  // namespace VantorGame::Control
