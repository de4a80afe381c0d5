/*
 * Plays ads without an ad network: a shown ad is just a kind and a countdown. The Show methods
 * store the caller's callbacks and call Begin; the ad ends through Update, Close or TakeOffer,
 * which meet in Finish, where the callbacks run and the next ad is loaded. Whether an ad is
 * available is decided in Reload from the fill rate. Update must keep being called for timed ads
 * to end and for an empty load to be retried.
 */
#include "engine/services/LocalAdsProvider.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

LocalAdsProvider::LocalAdsProvider(float rewardedSeconds, float interstitialSeconds)
    : rewardedLength(rewardedSeconds), interstitialLength(interstitialSeconds) {}

std::optional<double> LocalAdsProvider::ParseFill(std::string_view text, std::string* error) {
    if (text == "always") return 1.0;
    if (text == "never") return 0.0;
    double value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "0.5" passes and "0.5x" does not. from_chars also
    // reads "inf" and "nan", which isfinite turns away.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0 && value <= 1)
        return value;
    if (error) *error = std::string(1, '"').append(text).append("\" is not a fill (always, never or a fraction from 0 to 1)");
    return std::nullopt;
}

// On unknown text, ending and noFill keep their old values. error may be null, the other two may
// not.
bool LocalAdsProvider::ParseEnding(std::string_view text, Ending* ending, bool* noFill, std::string* error) {
    if (text == "watch") *ending = Ending::Watch, *noFill = false;
    else if (text == "close") *ending = Ending::Close, *noFill = false;
    else if (text == "none") *ending = Ending::Player, *noFill = true;
    else {
        if (error) *error = std::string(1, '"').append(text).append("\" is not one of watch, close, none");
        return false;
    }
    return true;
}

std::unique_ptr<LocalAdsProvider> LocalAdsProvider::FromSettings(uint64_t seed) {
    auto ads = std::make_unique<LocalAdsProvider>(float(Settings::GetNumber("ads.local.rewardedSeconds", 5)),
                                                  float(Settings::GetNumber("ads.local.interstitialSeconds", 5)));
    const std::string fillText = Settings::GetString("ads.local.fill", "always");
    std::string error;
    auto fill = ParseFill(fillText, &error);
    if (!fill) Log::Error(std::string(Settings::kFileName) + ": ads.local.fill: " + error + "; every ad is filled");
    ads->SetFillRate(fill.value_or(1.0), seed);
    ads->SetOfferwallCredits(Settings::GetInt("ads.local.offerwallCredits", 100));
    return ads;
}

// The seed goes in before Reload draws from it, so the same seed and fraction repeat the same run
// of filled and empty loads.
void LocalAdsProvider::SetFillRate(double fraction, uint64_t seed) {
    fillRate = fraction;
    fillRandom.SetSeed(seed);
    Reload();
}

// Rates of 1 and 0 are settled without drawing a random number. After an empty load, reloadIn
// starts the wait that Update counts down.
void LocalAdsProvider::Reload() {
    if (fillRate >= 1) filled = true;
    else if (fillRate <= 0) filled = false;
    else filled = double(fillRandom.Value()) < fillRate;
    reloadIn = filled ? 0.0f : kReloadSeconds;
}

void LocalAdsProvider::Init(const std::string& appKey) {
    Log::Info("local ads: started" + (appKey.empty() ? std::string() : " with app key " + appKey));
}

void LocalAdsProvider::ShowBanner(BannerPosition position) {
    bannerAt = position;
    bannerLoaded = true;
    bannerShown = true;
}

void LocalAdsProvider::Begin(AdKind what, float seconds) {
    kind = what;
    remaining = total = seconds;
    // Leaves the close to the next Update instead of ending the ad right here.
    closeNextFrame = endingRule == Ending::Close;
}

void LocalAdsProvider::ShowInterstitial(InterstitialCallbacks callbacks) {
    if (!IsInterstitialReady()) {
        if (callbacks.onShowFailed) callbacks.onShowFailed(showing() ? "another ad is showing" : "no ad available");
        return;
    }
    interstitial = std::move(callbacks);
    Begin(AdKind::Interstitial, interstitialLength);
    if (interstitial.onShown) interstitial.onShown();
    // onShown may already have closed this ad, so kind is checked again before a zero-length ad is
    // finished.
    if (remaining <= 0 && kind == AdKind::Interstitial) Finish(true);
}

void LocalAdsProvider::ShowRewardedVideo(RewardedVideoCallbacks callbacks) {
    if (!IsRewardedVideoReady()) {
        if (callbacks.onShowFailed) callbacks.onShowFailed(showing() ? "another ad is showing" : "no ad available");
        return;
    }
    rewarded = std::move(callbacks);
    Begin(AdKind::RewardedVideo, rewardedLength);
    if (remaining <= 0) Finish(true);
}

void LocalAdsProvider::ShowOfferwall(std::function<void(int)> onCredited) {
    if (!IsOfferwallReady()) {
        Log::Info(showing() ? "local ads: another ad is showing" : "local ads: no offerwall available");
        return;
    }
    offerwall = std::move(onCredited);
    // The length of 0 is not a countdown here: Update leaves an offerwall open until Close,
    // TakeOffer or one of the automatic endings finishes it.
    Begin(AdKind::Offerwall, 0);
}

void LocalAdsProvider::Close() {
    if (showing() && closable()) Finish(false);
}

void LocalAdsProvider::TakeOffer() {
    if (kind == AdKind::Offerwall) Finish(true);
}

void LocalAdsProvider::Update(float unscaledDt) {
    if (!showing()) {
        // The wait runs down only while nothing is loaded, and a fill rate of 0 is not retried.
        if (!filled && fillRate > 0 && (reloadIn -= unscaledDt) <= 0) Reload();
        return;
    }
    if (closeNextFrame) {
        Finish(false);
        return;
    }
    if (kind == AdKind::Offerwall) {
        if (endingRule == Ending::Watch) Finish(true);
        return;
    }
    remaining -= unscaledDt;
    if (remaining <= 0) Finish(true);
}

void LocalAdsProvider::Finish(bool watchedToEnd) {
    // Callbacks may show the next ad at once, so the state is cleared (and the next ad
    // loaded) before they run.
    AdKind was = kind;
    kind = AdKind::None;
    remaining = 0;
    closeNextFrame = false;
    Reload();
    if (was == AdKind::RewardedVideo) {
        // Moving the callbacks to a local and emptying the member lets onClosed show another
        // video, whose callbacks then land in a free slot. The payout comes before the close, and
        // an ad cut short gets the close alone.
        RewardedVideoCallbacks cb = std::move(rewarded);
        rewarded = {};
        if (watchedToEnd && cb.onPaidOut) cb.onPaidOut(AdReward{});
        if (cb.onClosed) cb.onClosed();
    } else if (was == AdKind::Interstitial) {
        InterstitialCallbacks cb = std::move(interstitial);
        interstitial = {};
        if (cb.onClosed) cb.onClosed();
    } else if (was == AdKind::Offerwall) {
        auto cb = std::move(offerwall);
        offerwall = {};
        if (watchedToEnd && cb) cb(credits);
    }
}

}  // namespace engine
