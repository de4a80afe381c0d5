#pragma once
// The rating and share pop-up: its first button reports that the player took the offer
// (`OnRate`; the interface pays the reward), its second closes the pop-up.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace VantorGame::UI {

class RateUI : public engine::Component {
public:
    /// Takes the offer.
    engine::Ref<engine::Button> rateBtn1;
    /// Closes the pop-up.
    engine::Ref<engine::Button> rateBtn2;
    engine::Event<> OnRate;

    void Reflect(engine::Reflector& r) override;
    /// Wires the two buttons, once.
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    /// rateBtn1: hides the pop-up at once (so a screenshot taken now shows the page
    /// beneath) and raises OnRate.
    void Rate();
    /// rateBtn2: shrinks the pop-up away through its UIAnimation, or hides it.
    void Close();

private:
    bool wired = false;
};

}  // namespace VantorGame::UI
