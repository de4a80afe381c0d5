#pragma once
// Pointer events as event lists, so designers bind presses and releases in data
// (the touch pad's press and release).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerClickHandler, public IDragHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;
    Event<const PointerEventData&> onDrag;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
};

}  // namespace engine
