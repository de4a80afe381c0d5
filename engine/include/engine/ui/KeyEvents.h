#pragma once
// The handler interface of widgets that answer keys (a page's main button, the touch pad).
// The event system gives each key that goes down to one receiver, as a click would: the
// topmost receiver that a click at its centre would reach and that takes the key now. A
// page under an open pop-up is covered, so its shortcuts are too. The key's release goes
// back to the receiver that took it.
#include "engine/platform/Input.h"

namespace engine {

class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    /// Whether the widget would act on the key now (shown, interactable, wants that key).
    virtual bool TakesKey(KeyCode key) const = 0;
    virtual void OnKeyDown(KeyCode key) = 0;
    virtual void OnKeyUp(KeyCode /*key*/) {}
};

}  // namespace engine
