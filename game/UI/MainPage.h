#pragma once
// The main page's four buttons: the roulette and the sign-in (shown only once the player
// has met those pop-ups), the shop and the power-weapon start.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace VantorGame::UI {

class MainPage : public engine::Component {
public:
    engine::Ref<engine::Button> btnLottery;
    engine::Ref<engine::Button> btnSignIn;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnPower;

    void Reflect(engine::Reflector& r) override;
    /// Wires the buttons the first time; every time, checks the flags at the end of the frame.
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    /// Shows the roulette and sign-in buttons by the app-wide flags.
    void UpdateButtons();

private:
    engine::Routine UpdateAtEndOfFrame();
    bool wired = false;
};

}  // namespace VantorGame::UI
