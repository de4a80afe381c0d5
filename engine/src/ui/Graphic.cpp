/*
 * Gives drawable UI components their colour fields, their nearest canvas, a visibility test and a
 * screen-point hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// Walks from this object up to the root: one disabled Canvas on the way hides the graphic, and
// with no Canvas at all nothing is drawn.
bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    bool any = false;
    for (const GameObject* go = gameObject(); go; go = go->Parent()) {
        if (auto* c = go->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    }
    return any;
}

bool Graphic::ContainsScreenPoint(const Vector2& screen) {
    auto* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screen);
}

}  // namespace engine
