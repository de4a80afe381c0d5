#pragma once
// Base of the controls (Button, Toggle, Slider): an interactable switch that also
// follows the canvas groups above, and a colour tint of a target graphic by state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    void Reflect(Reflector& r);
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// Graphic tinted by state (the button's own image, usually).
    Ref<Graphic> targetGraphic;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool interactable() const { return interactableValue; }
    void SetInteractable(bool v);
    /// Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    /// Active and enabled, and interactable.
    bool IsActiveAndInteractable() const { return isActiveAndEnabled() && IsInteractable(); }

    SelectionState currentSelectionState() const;
    /// The tint the renderer applies to the target graphic in the current state.
    Color CurrentTint() const;
    /// Writes the current tint into the target graphic.
    void ApplyTransition();
    /// The same, with the canvas groups' verdict already known (the layout pass has it).
    void ApplyTransition(bool groupsInteractable);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    bool isPointerDown = false;

private:
    SelectionState StateFor(bool groupsInteractable) const;
    Color TintFor(SelectionState s) const;

    bool interactableValue = true;
};

template <>
struct EnumNames<Selectable::Transition> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"None", "ColorTint"}, 0};
        return info;
    }
};

}  // namespace engine
