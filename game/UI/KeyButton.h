#pragma once
// Lets the keyboard press a page's main button: the space bar or Return going down presses
// it, as a click would. The event system gives the key to the topmost such button a click
// could reach, so a pop-up's button answers before the page under it and a covered page
// answers nothing. So every page can be answered with the space bar alone. A key that went
// down in the frame the page appeared belongs to what opened the page and presses nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/KeyEvents.h"

namespace VantorGame::UI {

class KeyButton : public engine::Component, public engine::IKeyHandler {
public:
    void OnEnable() override;
    bool TakesKey(engine::KeyCode key) const override;
    void OnKeyDown(engine::KeyCode key) override;

private:
    int64_t shownFrame = -1;
};

}  // namespace VantorGame::UI
