#include "engine/services/LocalAdsProvider.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

LocalAdsProvider::LocalAdsProvider(float rewardedSeconds, float interstitialSeconds)
    : rewardedLength(rewardedSeconds), interstitialLength(interstitialSeconds) {}

std::unique_ptr<LocalAdsProvider> LocalAdsProvider::FromSettings() {
    return std::make_unique<LocalAdsProvider>(float(Settings::GetNumber("ads.local.rewardedSeconds", 15)),
                                              float(Settings::GetNumber("ads.local.interstitialSeconds", 5)));
}

void LocalAdsProvider::Init(const std::string& appKey) {
    Log::Info("local ads: started" + (appKey.empty() ? std::string() : " with app key " + appKey));
}

void LocalAdsProvider::ShowBanner(BannerPosition position) {
    bannerAt = position;
    bannerLoaded = true;
    bannerShown = true;
}

void LocalAdsProvider::ShowInterstitial(InterstitialCallbacks callbacks) {
    if (!IsInterstitialReady()) {
        if (callbacks.onShowFailed) callbacks.onShowFailed(showing() ? "another ad is showing" : "no ad available");
        return;
    }
    interstitial = std::move(callbacks);
    kind = AdKind::Interstitial;
    remaining = total = interstitialLength;
    if (interstitial.onShown) interstitial.onShown();
    if (remaining <= 0) Finish(true);
}

void LocalAdsProvider::ShowRewardedVideo(RewardedVideoCallbacks callbacks) {
    if (!IsRewardedVideoReady()) {
        if (callbacks.onShowFailed) callbacks.onShowFailed(showing() ? "another ad is showing" : "no ad available");
        return;
    }
    rewarded = std::move(callbacks);
    kind = AdKind::RewardedVideo;
    remaining = total = rewardedLength;
    if (remaining <= 0) Finish(true);
}

void LocalAdsProvider::ShowOfferwall(std::function<void(int)>) {
    Log::Info("local ads: no offerwall in this build");
}

void LocalAdsProvider::Close() {
    if (showing()) Finish(false);
}

void LocalAdsProvider::Update(float unscaledDt) {
    if (!showing()) return;
    remaining -= unscaledDt;
    if (remaining <= 0) Finish(true);
}

void LocalAdsProvider::Finish(bool watchedToEnd) {
    // Callbacks may show the next ad at once, so the state is cleared before they run.
    AdKind was = kind;
    kind = AdKind::None;
    remaining = 0;
    if (was == AdKind::RewardedVideo) {
        RewardedVideoCallbacks cb = std::move(rewarded);
        rewarded = {};
        if (watchedToEnd && cb.onPaidOut) cb.onPaidOut(AdReward{});
        if (cb.onClosed) cb.onClosed();
    } else if (was == AdKind::Interstitial) {
        InterstitialCallbacks cb = std::move(interstitial);
        interstitial = {};
        if (cb.onClosed) cb.onClosed();
    }
}

}  // namespace engine
