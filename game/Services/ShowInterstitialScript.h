#pragma once
// Interstitials: one pair of show and close callbacks at a time, one retry after 6 s
// when none is ready, and the standard event, payment report and analytics event of
// each one shown. A new interstitial is requested after every show attempt.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VantorGame::Services {

class ShowInterstitialScript : public engine::Component {
public:
    static std::function<void()> IntersShowCallback;
    static std::function<void()> IntersCloseCallback;
    static constexpr float kRetrySeconds = 6.0f;

    ~ShowInterstitialScript() override;
    /// The one wrapper: a persistent object "ShowInterstitialScript", created on first use.
    static ShowInterstitialScript* Instance();
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Requests the first interstitial; called by IronManager.Init.
    void Init();
    void ShowInterstitialButtonClicked(std::function<void()> intersShowCallback = {},
                                       std::function<void()> intersCloseCallback = {});
    /// Shows the ready interstitial and reports it.
    void ShowOK();

private:
    engine::Routine RetryLater();
};

}  // namespace VantorGame::Services
