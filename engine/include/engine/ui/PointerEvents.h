#pragma once
// Pointer event data and the handler interfaces any component can implement to
// receive presses, releases, clicks and drags on its object (or a child of it).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Graphic;

/// What a hit test found under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    /// Sorting of the canvas it belongs to, and its draw index (higher is on top).
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    int32_t depth = 0;
    Vector2 screenPosition{0, 0};
};

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, origin bottom-left, y up.
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    /// Movement since the previous event of this pointer.
    Vector2 delta{0, 0};
    /// What the pointer is over now.
    RaycastResult pointerCurrentRaycast;
    /// Hit when the press started.
    RaycastResult pointerPressRaycast;
    /// Object that took the press (its down handler or click handler), or null.
    GameObject* pointerPress = nullptr;
    bool dragging = false;
    /// Whether a release here would still count as a click.
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
/// Receives pointer moves while the press that started on its object lasts.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
