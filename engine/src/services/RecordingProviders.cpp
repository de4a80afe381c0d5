/*
 * Records calls as text and keeps their callbacks, so that the code driving it decides when and
 * how a request ends. The request methods log and store; the Finish, Close, Fail, Credit and
 * Complete methods play an outcome back later. The ad methods copy the stored callbacks and leave
 * them in place, so an outcome can be played again, while Complete takes its callback out and a
 * second call does nothing.
 */
#include "engine/services/RecordingProviders.h"

#include <algorithm>

namespace engine {

// Matches the whole entry, arguments included, so "ShareLink" alone does not count an entry that
// goes on with an address and a title.
int CallLog::Count(std::string_view call) const { return int(std::count(calls.begin(), calls.end(), call)); }

void RecordingAdsProvider::ShowInterstitial(InterstitialCallbacks callbacks) {
    Add("ShowInterstitial");
    // Stored even when the request is then refused, so CloseInterstitial would still reach its
    // onClosed.
    interstitial = std::move(callbacks);
    if (!interstitialReady) {
        if (interstitial.onShowFailed) interstitial.onShowFailed("not ready");
        return;
    }
    if (interstitial.onShown) interstitial.onShown();
}

void RecordingAdsProvider::ShowRewardedVideo(RewardedVideoCallbacks callbacks) {
    Add("ShowRewardedVideo");
    rewarded = std::move(callbacks);
    // When ready, nothing is called yet: the outcome comes from FinishRewarded, CloseRewarded or
    // FailRewarded.
    if (!rewardedReady && rewarded.onShowFailed) rewarded.onShowFailed("not ready");
}

void RecordingAdsProvider::ShowOfferwall(std::function<void(int)> onCredited) {
    Add("ShowOfferwall");
    offerwall = std::move(onCredited);
}

void RecordingAdsProvider::FinishRewarded(AdReward reward) {
    // Copied first: a callback may start the next request.
    RewardedVideoCallbacks cb = rewarded;
    if (cb.onPaidOut) cb.onPaidOut(reward);
    if (cb.onClosed) cb.onClosed();
}

void RecordingAdsProvider::CloseRewarded() {
    RewardedVideoCallbacks cb = rewarded;
    if (cb.onClosed) cb.onClosed();
}

void RecordingAdsProvider::FailRewarded(const std::string& error) {
    RewardedVideoCallbacks cb = rewarded;
    if (cb.onShowFailed) cb.onShowFailed(error);
}

void RecordingAdsProvider::CloseInterstitial() {
    InterstitialCallbacks cb = interstitial;
    if (cb.onClosed) cb.onClosed();
}

void RecordingAdsProvider::CreditOfferwall(int credits) {
    auto cb = offerwall;
    if (cb) cb(credits);
}

std::vector<AnalyticsEvent> RecordingAnalyticsProvider::OfType(std::string_view type) const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : events)
        if (e.type == type) out.push_back(e);
    return out;
}

void RecordingSocialProvider::Complete(ShareResult result) {
    Done cb = std::move(pending);
    // Emptied before the call, because the callback may start a new share that sets pending again.
    pending = {};
    if (cb) cb(result);
}

void RecordingSocialProvider::Init(std::function<void(bool)> onInit, std::function<void(bool)> onHide) {
    Add("Init");
    onInitialised = std::move(onInit);
    onHideGame = std::move(onHide);
}

void RecordingSocialProvider::ShareLink(const std::string& url, const std::string& title, const std::string&,
                                        Done done) {
    Add("ShareLink " + url + " " + title);
    pending = std::move(done);
}

void RecordingSocialProvider::ShareScreenshot(std::string_view png, Done done) {
    Add("ShareScreenshot " + std::to_string(png.size()));
    // png is a view of the caller's memory, so the bytes are copied to outlive the call.
    lastPng = std::string(png);
    pending = std::move(done);
}

void RecordingSocialProvider::Invite(const std::string& message, const std::string& link, Done done) {
    Add("Invite " + message + " " + link);
    pending = std::move(done);
}

void RecordingReviewProvider::Complete(ReviewResult result) {
    auto cb = std::move(pending);
    pending = {};
    if (cb) cb(result);
}

void RecordingReviewProvider::RequestReview(std::function<void(const ReviewResult&)> done) {
    Add("RequestReview");
    pending = std::move(done);
}

}  // namespace engine
