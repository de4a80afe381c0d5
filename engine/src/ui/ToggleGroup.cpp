/*
 * Holds the list of registered toggles and keeps at most one of them on. A toggle going on calls
 * NotifyToggleOn, which switches the rest off through Toggle::Set. List and back pointer
 * registeredWith change together.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Reflect(Reflector& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
    r.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOffFromData);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnDestroy() {
    // Toggles may outlive the group, and a stale back pointer would make their OnDisable call into
    // a dead object.
    for (Toggle* t : toggles) t->registeredWith = nullptr;
    toggles.clear();
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles.begin(), toggles.end(), t) == toggles.end()) toggles.push_back(t);
    t->registeredWith = this;
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(toggles, t);
    if (t->registeredWith == this) t->registeredWith = nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    auto members = toggles;  // turning one off may change the list through its listeners
    for (Toggle* t : members)
        if (t != on && t->isOn()) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Set refuses to turn the last toggle off unless switching off is allowed, so the rule is
    // lifted for the loop.
    allowSwitchOff = true;
    auto members = toggles;
    for (Toggle* t : members) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
    auto on = ActiveToggles();
    // With several on, the earliest registered stays on.
    if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace engine
