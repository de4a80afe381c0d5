/*
 * Forwards the clicks of four buttons to the interface port and shows two of them by app-wide
 * flags. OnEnable attaches the click handlers once, then starts a coroutine at each enabling that
 * refreshes the two buttons.
 */
#include "game/UI/MainPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/Levels/AppVars.h"
#include "game/Shared/IUIPort.h"

namespace VantorGame::UI {

void MainPage::Reflect(engine::Reflector& r) {
    r.Field("btnLottery", btnLottery);
    r.Field("btnSignIn", btnSignIn);
    r.Field("btnShop", btnShop);
    r.Field("btnPower", btnPower);
}

void MainPage::OnEnable() {
    if (!wired) {
        // The page can be enabled many times; without this flag each time would add another
        // listener, and one click would run its operation repeatedly.
        wired = true;
        auto wire = [](const engine::Ref<engine::Button>& b, void (Shared::IUIPort::*op)()) {
            if (auto* button = b.Get())
                button->onClick.AddListener([op] {
                    // The port is looked up at the click, not at wiring, so it may be published
                    // later.
                    if (auto* ui = Shared::IUIPort::Instance()) (ui->*op)();
                });
        };
        wire(btnLottery, &Shared::IUIPort::ShowLotter);
        wire(btnSignIn, &Shared::IUIPort::ShowSignIn);
        wire(btnShop, &Shared::IUIPort::OpenShopPage);
        wire(btnPower, &Shared::IUIPort::StartGameWithPowerWeapon);
    }
    // The pop-ups that open with the page set the flags in the same frame: look after them.
    StartCoroutine(UpdateAtEndOfFrame());
}

engine::Routine MainPage::UpdateAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    UpdateButtons();
}

void MainPage::UpdateButtons() {
    auto* vars = Levels::AppVars::Instance();
    // Without AppVars both buttons are hidden.
    if (auto* b = btnLottery.Get()) b->gameObject()->SetActive(vars && vars->hasShowLottery);
    if (auto* b = btnSignIn.Get()) b->gameObject()->SetActive(vars && vars->hasShowSignIn);
}

}  // namespace VantorGame::UI
