/*
 * Answers service requests with an immediate failure, so callers can use a provider without
 * testing whether a real one is installed. Callbacks run before the call returns, and empty ones
 * are skipped.
 */
#include "engine/services/NullProviders.h"

namespace engine {
namespace {
constexpr const char* kNone = "no provider installed";

void Fail(const ISocialProvider::Done& done) {
    if (done) done({false, {}, kNone});
}
}  // namespace

// onShown and onClosed are not called, so a caller must not wait for a close after a failure.
void NullAdsProvider::ShowInterstitial(InterstitialCallbacks callbacks) {
    if (callbacks.onShowFailed) callbacks.onShowFailed(kNone);
}

void NullAdsProvider::ShowRewardedVideo(RewardedVideoCallbacks callbacks) {
    if (callbacks.onShowFailed) callbacks.onShowFailed(kNone);
}

void NullSocialProvider::Init(std::function<void(bool)> onInitialised, std::function<void(bool)>) {
    if (onInitialised) onInitialised(false);
}

void NullSocialProvider::ShareLink(const std::string&, const std::string&, const std::string&, Done done) {
    Fail(done);
}
void NullSocialProvider::ShareScreenshot(std::string_view, Done done) { Fail(done); }
void NullSocialProvider::Invite(const std::string&, const std::string&, Done done) { Fail(done); }

void NullReviewProvider::RequestReview(std::function<void(const ReviewResult&)> done) {
    if (done) done({false, -1, kNone});
}

}  // namespace engine
