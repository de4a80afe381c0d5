#pragma once
// The revive offer shown when the spy dies or is caught: revive by watching a rewarded
// video, or give up; the countdown gives up by itself when it runs out. Each showing
// starts the countdown from the full time; a video that does not pay out lets it run on.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace VantorGame::UI {

class Countdown;

class ReviveUI : public engine::Component {
public:
    engine::Ref<engine::Button> btnRevive;
    engine::Ref<engine::Button> btnGiveUp;
    engine::Ref<Countdown> countdown;
    /// The video paid out.
    engine::Event<> OnRevive;
    /// Given up, or the time ran out.
    engine::Event<> OnGiveUp;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdates() const override { return false; }

    void OnReviveClicked();
    void OnGiveUpClicked();
};

}  // namespace VantorGame::UI
