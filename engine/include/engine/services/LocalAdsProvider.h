#pragma once
// Ads with no network: a full-screen simulated video that counts down in unscaled
// time and has a close button. A rewarded video pays out only when the countdown ends;
// closing it early only closes it. The UI draws the state this exposes.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/services/IAdsProvider.h"

namespace engine {

class LocalAdsProvider : public IAdsProvider {
public:
    enum class AdKind { None, Interstitial, RewardedVideo, Offerwall };
    /// Who ends a showing ad: the player (close button or the countdown), the countdown
    /// alone (the close button does nothing), or an immediate close on the next frame.
    enum class Ending { Player, Watch, Close };

    explicit LocalAdsProvider(float rewardedSeconds = 5.0f, float interstitialSeconds = 5.0f);
    /// Durations, fill and offerwall credits from the settings "ads.local.rewardedSeconds",
    /// "ads.local.interstitialSeconds", "ads.local.fill" and "ads.local.offerwallCredits";
    /// `seed` drives a fractional fill.
    static std::unique_ptr<LocalAdsProvider> FromSettings(uint64_t seed = 1);

    /// A fill setting: "always", "never" or a fraction 0..1 of requests that find an ad.
    /// Empty (with `error` set) when the text is none of these.
    static std::optional<double> ParseFill(std::string_view text, std::string* error = nullptr);
    /// "watch", "close" or "none" (no ad ever available) as given on the command line.
    static bool ParseEnding(std::string_view text, Ending* ending, bool* noFill, std::string* error = nullptr);

    // State for drawing.
    bool showing() const { return kind != AdKind::None; }
    AdKind showingKind() const { return kind; }
    /// Seconds until the countdown ends (0 when nothing shows).
    float secondsLeft() const { return remaining; }
    float duration() const { return total; }
    bool bannerVisible() const { return bannerLoaded && bannerShown; }
    BannerPosition bannerPosition() const { return bannerAt; }
    /// Credits the offerwall page grants when its offer is taken.
    int offerwallCredits() const { return credits; }
    /// Whether the close button acts (it does not while `Ending::Watch` holds).
    bool closable() const { return endingRule != Ending::Watch; }
    Ending ending() const { return endingRule; }

    /// The close button: ends the ad now (a rewarded video closed early pays nothing).
    void Close();
    /// The offerwall's take-the-offer button: credits and closes.
    void TakeOffer();
    /// Every request finds an ad (true) or none does (false).
    void SetFill(bool available) { SetFillRate(available ? 1.0 : 0.0); }
    /// A share of the loads finds an ad, drawn from the provider's own seeded source.
    void SetFillRate(double fraction, uint64_t seed = 1);
    void SetEnding(Ending value) { endingRule = value; }
    void SetOfferwallCredits(int value) { credits = value; }

    void Init(const std::string& appKey) override;
    void ShowBanner(BannerPosition position) override;
    void SetBannerVisible(bool visible) override { bannerShown = visible; }
    bool IsInterstitialReady() const override { return filled && !showing(); }
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallbacks callbacks) override;
    bool IsRewardedVideoReady() const override { return filled && !showing(); }
    void ShowRewardedVideo(RewardedVideoCallbacks callbacks) override;
    bool IsOfferwallReady() const override { return filled && !showing(); }
    void ShowOfferwall(std::function<void(int)> onCredited) override;
    void Update(float unscaledDt) override;

    /// Seconds between two loads while no ad is filled.
    static constexpr float kReloadSeconds = 2.0f;

private:
    void Finish(bool watchedToEnd);
    void Begin(AdKind what, float seconds);
    void Reload();

    float rewardedLength;
    float interstitialLength;
    double fillRate = 1.0;
    Random fillRandom;
    bool filled = true;
    float reloadIn = 0;
    Ending endingRule = Ending::Player;
    bool closeNextFrame = false;
    int credits = 100;
    AdKind kind = AdKind::None;
    float remaining = 0;
    float total = 0;
    RewardedVideoCallbacks rewarded;
    InterstitialCallbacks interstitial;
    std::function<void(int)> offerwall;
    bool bannerLoaded = false;
    bool bannerShown = false;
    BannerPosition bannerAt = BannerPosition::Top;
};

}  // namespace engine
