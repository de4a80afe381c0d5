/*
 * Turns a pointer click or a call to Press into onClick, but only while the button is active and
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("onClick", onClick);
    r.Method("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
