#pragma once
// An on/off control; in a ToggleGroup at most one is on (exactly one unless the group
// allows switching all off). onValueChanged runs once per change of isOn.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on (the checkmark); hidden through its canvasTint alpha when off.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    Toggle() = default;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isOn() const { return isOnValue; }
    void SetIsOn(bool v) { Set(v, true); }
    /// Changes the state silently: partners in the group still switch off, also silently.
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    ToggleGroup* group() const { return groupRef.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(const PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool v, bool notify);
    void UpdateGraphic();

    bool isOnValue = true;
    Ref<ToggleGroup> groupRef;
    ToggleGroup* registeredWith = nullptr;
};

}  // namespace engine
