#pragma once
// Lets the keyboard press a page's main button: while the button's object is shown and
// the button can be pressed, the space bar or Return going down presses it, as a click
// would. So every page can be answered with the space bar alone. A key that went down in
// the frame the page appeared belongs to what opened the page and presses nothing.
#include <cstdint>

#include "engine/core/Component.h"

namespace VantorGame::UI {

class KeyButton : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;

private:
    int64_t shownFrame = -1;
};

}  // namespace VantorGame::UI
