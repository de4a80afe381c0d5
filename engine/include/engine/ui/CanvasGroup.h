#pragma once
// Opacity and input switches shared by a whole subtree of widgets (faders, pages).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the effect of groups further up.
    bool ignoreParentGroups = false;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    /// Effective values for an object: every enabled group on it and above, up to
    /// the first that ignores its parents.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* go);
    /// Folds this group into the effect of the groups above it.
    void Apply(Effect& e) const;
};

}  // namespace engine
