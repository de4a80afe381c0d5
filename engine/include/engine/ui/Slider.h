#pragma once
// A value between minValue and maxValue shown by a fill rect (the loading bar) and a
// handle; dragging on it sets the value while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Stretched from the start to the value (anchors along the direction).
    Ref<RectTransform> fillRect;
    /// Anchored at the value.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    void Reflect(Reflector& r) override;
    void OnEnable() override;

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    /// Moves the fill and handle rects to the current value.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void SetFromPointer(const Vector2& screen);

    float valueField = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, 0};
        return info;
    }
};

}  // namespace engine
