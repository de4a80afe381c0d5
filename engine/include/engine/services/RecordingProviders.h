#pragma once
// Providers for tests: they record every call and let the test play the network's part
// (pay out or close a video, credit the offerwall, finish a share or a review).
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/IAdsProvider.h"
#include "engine/services/IAnalyticsProvider.h"
#include "engine/services/IReviewProvider.h"
#include "engine/services/ISocialProvider.h"

namespace engine {

/// Base of the recorders: calls as text ("ShowBanner 1", "ShowRewardedVideo").
class CallLog {
public:
    std::vector<std::string> calls;
    int Count(std::string_view call) const;

protected:
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

class RecordingAdsProvider : public IAdsProvider, public CallLog {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    bool offerwallReady = true;

    /// The callbacks of the last show request (replaced by each new one).
    RewardedVideoCallbacks rewarded;
    InterstitialCallbacks interstitial;
    std::function<void(int)> offerwall;

    // The network's side.
    /// The pending rewarded video was watched to the end: paid out, then closed.
    void FinishRewarded(AdReward reward = {});
    /// The pending rewarded video was closed early.
    void CloseRewarded();
    void FailRewarded(const std::string& error);
    void CloseInterstitial();
    void CreditOfferwall(int credits);

    void Init(const std::string& appKey) override { Add("Init " + appKey); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void ShowBanner(BannerPosition p) override { Add("ShowBanner " + std::to_string(int(p))); }
    void SetBannerVisible(bool v) override { Add(v ? "SetBannerVisible 1" : "SetBannerVisible 0"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override { Add("LoadInterstitial"); }
    void ShowInterstitial(InterstitialCallbacks callbacks) override;
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    void ShowRewardedVideo(RewardedVideoCallbacks callbacks) override;
    bool IsOfferwallReady() const override { return offerwallReady; }
    void ShowOfferwall(std::function<void(int)> onCredited) override;
};

class RecordingAnalyticsProvider : public AnalyticsRecorderBase {
public:
    std::vector<AnalyticsEvent> events;
    /// Events of one type, in order.
    std::vector<AnalyticsEvent> OfType(std::string_view type) const;

protected:
    void Record(const AnalyticsEvent& event) override { events.push_back(event); }
};

class RecordingSocialProvider : public ISocialProvider, public CallLog {
public:
    std::function<void(bool)> onInitialised;
    std::function<void(bool)> onHideGame;
    Done pending;  // the last share or invite's callback
    std::string lastPng;
    bool initialised = false;

    /// Completes the pending share or invite.
    void Complete(ShareResult result);

    void Init(std::function<void(bool)> onInit, std::function<void(bool)> onHide) override;
    bool IsInitialised() const override { return initialised; }
    void ActivateApp() override { Add("ActivateApp"); }
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   Done done) override;
    void ShareScreenshot(std::string_view png, Done done) override;
    void Invite(const std::string& message, const std::string& link, Done done) override;
};

class RecordingReviewProvider : public IReviewProvider, public CallLog {
public:
    std::function<void(const ReviewResult&)> pending;
    void Complete(ReviewResult result);
    void RequestReview(std::function<void(const ReviewResult&)> done) override;
};

}  // namespace engine
