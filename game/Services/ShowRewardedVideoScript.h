#pragma once
// Rewarded videos: one pending reward callback at a time (a new request replaces it),
// one retry after 6 s when no video is available, the payment report and the analytics
// events of a paid-out video. A request may carry a failure action that runs once when
// that request's video is closed (paid out or not) or cannot be shown.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VantorGame::Services {

class ShowRewardedVideoScript : public engine::Component {
public:
    /// The pending reward callback (one at a time).
    static std::function<void()> callback;
    /// Seconds before the one retry when no video is available.
    static constexpr float kRetrySeconds = 6.0f;

    ~ShowRewardedVideoScript() override;
    /// The one wrapper: a persistent object "ShowRewardedVideoScript", created on first use.
    static ShowRewardedVideoScript* Instance();
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Subscribes to the network (nothing to do for the local one); called by IronManager.Init.
    void Init();
    /// A new request: `cb` runs when a video pays out; `actionFail`, if given, runs once
    /// when this request's video closes or fails to show.
    void showVideo(std::function<void()> cb, std::function<void()> actionFail = {});
    void ShowRewardedVideoButtonClicked();

    /// Forgets the pending callbacks (tests and a fresh run).
    static void ResetPending();

private:
    void Show(bool sendShownEvent);
    engine::Routine RetryLater();
    // Network notifications.
    void OnRewarded(const std::string& rewardName, int amount);
    void OnClosed(uint64_t request);
    void OnShowFailed(uint64_t request, const std::string& error);
};

}  // namespace VantorGame::Services
