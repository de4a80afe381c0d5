#pragma once
// A character skin item: spawns the visible model ("SkinSuite") under a character's model root.
#include <memory>

#include "game/Inventories/EquipableItem.h"
#include "engine/core/Math.h"
#include "engine/data/Prefab.h"

namespace engine {
class Transform;
}

namespace VantorGame::Inventories {

class SkinSuite;

class SkinSuiteConfig : public EquipableItem {
public:
    /// Name of the spawned model under the model root.
    static constexpr const char* skinSuiteName = "SkinSuite";

    /// The model template; its root carries a SkinSuite.
    std::shared_ptr<engine::Prefab> equippedPrefab;
    /// Main colour of the model, for models built from primitives that tint by it.
    engine::Color skinColor{1, 1, 1, 1};

    void Reflect(engine::Reflector& r) override;

    /// Removes the old model, then creates the new one named "SkinSuite" under `modelRoot`;
    /// null when there is no template (or it has no SkinSuite on its root).
    SkinSuite* Spawn(engine::Transform* modelRoot) const;
    /// Renames the direct child "SkinSuite" to "DESTROYING" and destroys it, so a lookup
    /// made before the end of the frame no longer finds it.
    static void DestroyOldSkinSuite(engine::Transform* modelRoot);
};

}  // namespace VantorGame::Inventories
