#pragma once
// Ads with no network: a full-screen simulated video that counts down in unscaled
// time and has a close button. A rewarded video pays out only when the countdown ends;
// closing it early only closes it. The UI draws the state this exposes.
#include <memory>

#include "engine/services/IAdsProvider.h"

namespace engine {

class LocalAdsProvider : public IAdsProvider {
public:
    enum class AdKind { None, Interstitial, RewardedVideo };

    explicit LocalAdsProvider(float rewardedSeconds = 15.0f, float interstitialSeconds = 5.0f);
    /// Durations from settings "ads.local.rewardedSeconds" and "ads.local.interstitialSeconds".
    static std::unique_ptr<LocalAdsProvider> FromSettings();

    // State for drawing.
    bool showing() const { return kind != AdKind::None; }
    AdKind showingKind() const { return kind; }
    /// Seconds until the countdown ends (0 when nothing shows).
    float secondsLeft() const { return remaining; }
    float duration() const { return total; }
    bool bannerVisible() const { return bannerLoaded && bannerShown; }
    BannerPosition bannerPosition() const { return bannerAt; }
    /// The close button: ends the ad now (a rewarded video closed early pays nothing).
    void Close();
    /// Simulates a network with no ad to give.
    void SetFill(bool available) { fill = available; }

    void Init(const std::string& appKey) override;
    void ShowBanner(BannerPosition position) override;
    void SetBannerVisible(bool visible) override { bannerShown = visible; }
    bool IsInterstitialReady() const override { return fill && !showing(); }
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallbacks callbacks) override;
    bool IsRewardedVideoReady() const override { return fill && !showing(); }
    void ShowRewardedVideo(RewardedVideoCallbacks callbacks) override;
    bool IsOfferwallReady() const override { return false; }
    void ShowOfferwall(std::function<void(int)> onCredited) override;
    void Update(float unscaledDt) override;

private:
    void Finish(bool watchedToEnd);

    float rewardedLength;
    float interstitialLength;
    bool fill = true;
    AdKind kind = AdKind::None;
    float remaining = 0;
    float total = 0;
    RewardedVideoCallbacks rewarded;
    InterstitialCallbacks interstitial;
    bool bannerLoaded = false;
    bool bannerShown = false;
    BannerPosition bannerAt = BannerPosition::Top;
};

}  // namespace engine
