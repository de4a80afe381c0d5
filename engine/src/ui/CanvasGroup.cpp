/*
 * Combines the fade and input settings of canvas groups along a parent chain. Apply folds one
 * group into an effect inherited from above, while EffectOn gathers the effect by walking up from
 * an object; in both, alphas multiply and a single false flag wins.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::Apply(Effect& e) const {
    // Drops what was inherited before the group's own values go in: parent 0.5 and own 0.8 give
    // 0.4, or 0.8 when ignoring parents.
    if (ignoreParentGroups) e = Effect{};
    e.alpha *= alpha;
    e.interactable = e.interactable && interactable;
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    for (; go; go = go->Parent()) {
        bool stop = false;
        for (auto& c : go->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroying() || !g->enabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the component loop, so other groups on the same object still count.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
