#pragma once
// The touch pad over the lower screen: holding it walks the spy, letting go stops him.
// The spy decides whether he may move; the pad only passes the press on. The space bar
// is the same press and release, for playing with a keyboard; like a touch, it reaches the
// pad only where nothing covers it (a pop-up over the level takes the key instead).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/KeyEvents.h"

namespace VantorGame::Control {
class PlayerController;
}

namespace VantorGame::UI {

class PadUI : public engine::Component, public engine::IKeyHandler {
public:
    /// The scene's spy, found at creation.
    engine::Ref<Control::PlayerController> player;
    /// The "hold to walk" hint by the pad, shown until the first press walks the spy.
    engine::Ref<engine::GameObject> hint;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    /// Space going down presses the pad, space coming up releases it.
    bool TakesKey(engine::KeyCode key) const override { return key == engine::KeyCode::Space; }
    void OnKeyDown(engine::KeyCode) override { OnPointerDown(); }
    void OnKeyUp(engine::KeyCode) override { OnPointerUp(); }

    void OnPointerDown();
    void OnPointerUp();

private:
    Control::PlayerController* Player();
};

}  // namespace VantorGame::UI
