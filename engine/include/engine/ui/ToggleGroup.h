#pragma once
// Keeps one toggle of a set on: turning one on turns the others off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    /// Whether every toggle may be off at once.
    bool allowSwitchOff = false;

    ToggleGroup() = default;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    /// Turns every other member off because `t` went on.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    /// Turns all off (even when switching off is not allowed).
    void SetAllTogglesOff(bool notify = true);
    /// With switching off not allowed: turns the first member on when none is, and
    /// keeps only the first of several that are on.
    void EnsureValidState();
    const std::vector<Toggle*>& Toggles() const { return toggles; }

private:
    void SetAllTogglesOffFromData() { SetAllTogglesOff(true); }
    std::vector<Toggle*> toggles;
};

}  // namespace engine
