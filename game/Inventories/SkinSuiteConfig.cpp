/*
 * Swaps the skin model under a character's model root. The item keeps no pointer to what it
 * spawned: Spawn names the model, and the next Spawn finds it again by that name and removes it
 * first.
 */
#include "game/Inventories/SkinSuiteConfig.h"

#include "game/Inventories/SkinSuite.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Inventories {

void SkinSuiteConfig::Reflect(engine::Reflector& r) {
    EquipableItem::Reflect(r);
    r.Field("equippedPrefab", equippedPrefab);
    r.Field("skinColor", skinColor);
}

void SkinSuiteConfig::DestroyOldSkinSuite(engine::Transform* modelRoot) {
    if (!modelRoot) return;
    for (engine::Transform* child : modelRoot->Children()) {
        engine::GameObject* go = child->gameObject();
        // A model already being destroyed can still be among the children, so it is passed over.
        if (go->IsDestroying() || go->name != skinSuiteName) continue;
        go->name = "DESTROYING";
        engine::Destroy(go);
        return;
    }
}

SkinSuite* SkinSuiteConfig::Spawn(engine::Transform* modelRoot) const {
    DestroyOldSkinSuite(modelRoot);
    // The old model is gone by now, so a skin without a template leaves the root without one.
    if (!equippedPrefab) return nullptr;
    engine::GameObject* model = engine::Instantiate(equippedPrefab, modelRoot);
    if (!model) return nullptr;
    model->name = skinSuiteName;
    auto* suite = model->GetComponent<SkinSuite>();
    if (!suite) engine::Log::Error("skin item '" + name + "': its model has no SkinSuite on the root");
    return suite;
}

}  // namespace VantorGame::Inventories
