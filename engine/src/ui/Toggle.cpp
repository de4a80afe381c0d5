/*
 * Keeps a two-state control, its graphic and its group in step. Set applies the group's rule,
 * stores the value, has the group turn the others off, then refreshes the graphic and tells
 * listeners. groupRef is the configured group, while registeredWith is the group whose list holds
 * this toggle now.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOnValue);
    r.Field("graphic", graphic);
    r.Field("group", groupRef);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(groupRef.Get());
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (registeredWith) registeredWith->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (registeredWith) registeredWith->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (registeredWith && registeredWith != g) registeredWith->UnregisterToggle(this);
    groupRef.Reset(g);
    // An inactive toggle only remembers its group; OnEnable passes the same reference back in to
    // register.
    if (!g || !isActiveAndEnabled()) return;
    g->RegisterToggle(this);
    // Joining a group while on takes the group's one "on" place.
    if (isOnValue && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::Set(bool v, bool notify) {
    if (isOnValue == v) return;
    ToggleGroup* g = group();
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (!v && inGroup && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->Toggles()) otherOn = otherOn || (t != this && t->isOn());
        if (!otherOn) return;  // the last one on stays on
    }
    // Stored before the group is told: the toggle on until now may go off only if its own Set
    // finds another one on.
    isOnValue = v;
    if (v && inGroup) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOnValue);
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic.Get()) g->canvasTint.a = isOnValue ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndInteractable()) return;
    SetIsOn(!isOnValue);
}

}  // namespace engine
