/*
 * Keeps a control's pressed and enabled state and shows it as a tint on a target graphic. Pointer
 * events and SetInteractable change the state, then ApplyTransition derives the state again, looks
 * up its colour and writes canvasTint. The control's own flag and the effect of its canvas groups
 * must both allow interaction.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("colorMultiplier", colorMultiplier);
    r.Field("fadeDuration", fadeDuration);
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactableValue);
    r.Field("transition", transition);
    r.Field("colors", colors);
    r.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    // A control built in code tints its own graphic unless told otherwise.
    if (targetGraphic.IsNone()) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
    // Forgets the press, so a control disabled while held does not come back looking pressed. The
    // tint returns to white, not to disabledColor.
    isPointerDown = false;
    if (transition == Transition::ColorTint)
        if (auto* g = targetGraphic.Get()) g->canvasTint = Color::White();
}

void Selectable::SetInteractable(bool v) {
    interactableValue = v;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactableValue && CanvasGroup::EffectOn(gameObject()).interactable;
}

// Disabled is tested before Pressed, so a control switched off while held shows as disabled at
// once.
Selectable::SelectionState Selectable::StateFor(bool groupsInteractable) const {
    if (!interactableValue || !groupsInteractable) return SelectionState::Disabled;
    if (isPointerDown) return SelectionState::Pressed;
    return SelectionState::Normal;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    return StateFor(CanvasGroup::EffectOn(gameObject()).interactable);
}

Color Selectable::CurrentTint() const { return TintFor(currentSelectionState()); }

Color Selectable::TintFor(SelectionState state) const {
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    return {math::Clamp01(c.r * m), math::Clamp01(c.g * m), math::Clamp01(c.b * m), math::Clamp01(c.a * m)};
}

void Selectable::ApplyTransition() {
    if (transition != Transition::ColorTint) return;
    if (auto* g = targetGraphic.Get()) g->canvasTint = CurrentTint();
}

// For a caller that already knows the groups' result, which saves the CanvasGroup::EffectOn
// lookup.
void Selectable::ApplyTransition(bool groupsInteractable) {
    if (transition != Transition::ColorTint) return;
    if (auto* g = targetGraphic.Get()) g->canvasTint = TintFor(StateFor(groupsInteractable));
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsActiveAndInteractable()) return;
    isPointerDown = true;
    ApplyTransition();
}

// Has no interactable check, unlike OnPointerDown, so a press is cleared even if the control was
// switched off in between.
void Selectable::OnPointerUp(const PointerEventData&) {
    isPointerDown = false;
    ApplyTransition();
}

}  // namespace engine
