#pragma once
// What the reward pages do with their buttons: show, hide, offer a close or collect
// button the way the store flavour wants, and the one click handler a page owns on each
// button (replaced at every showing, leaving other listeners, such as the interface's
// click sound on every button under it, in place).
#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace VantorGame::Rewards {

/// Shows or hides a button's object; nothing for none.
void SetShown(engine::Button* button, bool shown);
bool IsShown(const engine::Button* button);
/// A close or collect button about to be offered: prepared the way the pop-up holder's
/// store flavour wants it.
void InitButtonImage(engine::Button* button);
/// Offers a close or collect button the way the pop-up holder's store flavour wants it.
void DisplayButton(engine::Button* button);

/// The page's own click handler on one button.
class OwnClick {
public:
    void Set(engine::Button* button, std::function<void()> handler);
    void Clear();

private:
    engine::Ref<engine::Button> button;
    int id = 0;
};

}  // namespace VantorGame::Rewards
