#pragma once
// The touch pad over the lower screen: holding it walks the spy, letting go stops him.
// The spy decides whether he may move; the pad only passes the press on. The app maps
// the keyboard's space bar onto the same press and release.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Control {
class PlayerController;
}

namespace VantorGame::UI {

class PadUI : public engine::Component {
public:
    /// The scene's spy, found at creation.
    engine::Ref<Control::PlayerController> player;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    void OnPointerDown();
    void OnPointerUp();

    /// For the app's keyboard: the space bar's state, as a press and a release of the
    /// current engine's active pad. Repeats of the same state do nothing.
    static void SetHeldFromKeyboard(bool held);

private:
    Control::PlayerController* Player();
    bool keyboardHeld = false;
};

}  // namespace VantorGame::UI
