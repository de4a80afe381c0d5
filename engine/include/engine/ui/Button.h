#pragma once
// A clickable control: onClick runs when a press and release land on it while it
// is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void Reflect(Reflector& r) override;
    void OnPointerClick(const PointerEventData& e) override;
    /// Clicks from code, with the same interactable rule.
    void Press();
};

}  // namespace engine
