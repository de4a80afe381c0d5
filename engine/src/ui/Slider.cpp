/*
 * Maps a number in a range to the anchors of a fill and a handle, and maps pointer positions back
 * to that number. Values pass through ClampValue before they are stored; Set then updates the
 * anchors and may raise onValueChanged. Pointer input takes the reverse path, from screen point to
 * a 0 to 1 fraction, then through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("fillRect", fillRect);
    r.Field("handleRect", handleRect);
    r.Field("direction", direction);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("value", valueField);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetValue", &Slider::SetValue);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The range may have been set up after the value, so it is clamped again here, without raising
    // onValueChanged.
    valueField = ClampValue(valueField);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Accepts minValue above maxValue by ordering the ends. NaN is replaced by the lower end
    // first, since clamping would not reliably remove it.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return ClampValue(valueField); }

float Slider::normalizedValue() const {
    // Equal ends would make InverseLerp divide by zero.
    if (math::Approximately(minValue, maxValue)) return 0;
    return math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(math::Lerp(minValue, maxValue, math::Clamp01(n))); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    if (nv == valueField) {
        // An unchanged value raises no event, but the anchors are still refreshed because the
        // range or direction may have changed.
        UpdateVisuals();
        return;
    }
    valueField = nv;
    // Visuals are updated before the event, so listeners find the slider already consistent.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

// At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The handle gets both anchors
// at 0.25 or 0.75, so only its sizeDelta gives it length along the axis.
void Slider::UpdateVisuals() {
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float n = normalizedValue();
    if (auto* fill = fillRect.Get()) {
        Vector2 lo(0), hi(1);
        if (reverse) lo[axis] = 1 - n;
        else hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (auto* handle = handleRect.Get()) {
        Vector2 lo(0), hi(1);
        lo[axis] = hi[axis] = reverse ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(const Vector2& screen) {
    RectTransform* area = nullptr;
    auto parentRect = [](RectTransform* rt) -> RectTransform* {
        if (!rt || !rt->transform()->parent()) return nullptr;
        return rt->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    };
    // Measures against the rectangle the anchors refer to: the fill's parent, then the handle's
    // parent, then the slider itself.
    if (!area) area = parentRect(fillRect.Get());
    if (!area) area = parentRect(handleRect.Get());
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, nullptr, local)) return;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    Rect r = area->rect();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // For an area from -100 to 100, local -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // Clamping lets a drag beyond the end hold the end value.
    float n = math::Clamp01((local[axis] - r.min()[axis]) / size);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsActiveAndInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
