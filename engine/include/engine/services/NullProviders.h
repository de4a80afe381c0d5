/*
 * Lets game code call the ads, analytics, social and review interfaces without first checking that
 * a service exists. No class here has a field and each readiness query returns a constant, so no
 * call can change what a later query answers. Calls that take callbacks are defined out of line,
 * except the offerwall.
 */
#pragma once
// Providers for a build with no services: nothing is ready, nothing is sent.
#include "engine/services/IAdsProvider.h"
#include "engine/services/IAnalyticsProvider.h"
#include "engine/services/IReviewProvider.h"
#include "engine/services/ISocialProvider.h"

namespace engine {

// Pause and per-frame updates fall through to the interface's empty defaults.
class NullAdsProvider : public IAdsProvider {
public:
    void Init(const std::string&) override {}
    void ShowBanner(BannerPosition) override {}
    void SetBannerVisible(bool) override {}
    bool IsInterstitialReady() const override { return false; }
    // Loading never makes IsInterstitialReady true, so a caller must not wait for it.
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallbacks callbacks) override;
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(RewardedVideoCallbacks callbacks) override;
    bool IsOfferwallReady() const override { return false; }
    // The credit callback is dropped uncalled, so nothing may depend on it to continue.
    void ShowOfferwall(std::function<void(int)>) override {}
};

// Derives from the interface directly, not AnalyticsRecorderBase, so no AnalyticsEvent is built.
class NullAnalyticsProvider : public IAnalyticsProvider {
public:
    void Init(const std::string&, const std::string&) override {}
    void LevelBegin(const std::string&) override {}
    void LevelComplete(const std::string&) override {}
    void LevelFail(const std::string&, const std::string&) override {}
    void CustomEvent(const std::string&, const EventParams&) override {}
    void ChargeRequested(const ChargeRequest&) override {}
    void ChargeSucceeded(const std::string&) override {}
    void CurrencyReward(double, const std::string&) override {}
    void StandardEvent(const std::string&, const EventParams&) override {}
};

class NullSocialProvider : public ISocialProvider {
public:
    void Init(std::function<void(bool)> onInitialised, std::function<void(bool)>) override;
    // Stays false even after Init.
    bool IsInitialised() const override { return false; }
    void ActivateApp() override {}
    void ShareLink(const std::string&, const std::string&, const std::string&, Done done) override;
    void ShareScreenshot(std::string_view, Done done) override;
    void Invite(const std::string&, const std::string&, Done done) override;
};

class NullReviewProvider : public IReviewProvider {
public:
    // A default ReviewResult has ok false, so one passed on unchanged reads as failure.
    void RequestReview(std::function<void(const ReviewResult&)> done) override;
};

}  // namespace engine
