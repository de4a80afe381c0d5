#pragma once
// An advertising network: banner, interstitial, rewarded video and offerwall.
// Callbacks arrive on the main thread, during a call or a later frame.
#include <functional>
#include <string>

namespace engine {

enum class BannerPosition { Top = 0, Bottom = 1 };

/// What a watched rewarded video grants, as the network names it.
struct AdReward {
    std::string name = "reward";
    int amount = 1;
};

struct RewardedVideoCallbacks {
    /// The video was watched to the end: grant the reward.
    std::function<void(const AdReward&)> onPaidOut;
    /// The video went away, paid out or not (after onPaidOut when it paid).
    std::function<void()> onClosed;
    /// The video could not be shown; neither of the others follows.
    std::function<void(const std::string& error)> onShowFailed;
};

struct InterstitialCallbacks {
    std::function<void()> onShown;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onShowFailed;
};

class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    /// Starts the network with the app key from the settings file.
    virtual void Init(const std::string& appKey) = 0;
    /// Forwards application pause and resume.
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Loads and shows a standard banner at the top or the bottom.
    virtual void ShowBanner(BannerPosition position) = 0;
    /// Shows or hides the loaded banner.
    virtual void SetBannerVisible(bool visible) = 0;

    virtual bool IsInterstitialReady() const = 0;
    /// Requests the next interstitial.
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(InterstitialCallbacks callbacks) = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowRewardedVideo(RewardedVideoCallbacks callbacks) = 0;

    virtual bool IsOfferwallReady() const = 0;
    /// Shows the offerwall; `onCredited` receives the credits earned.
    virtual void ShowOfferwall(std::function<void(int credits)> onCredited) = 0;

    /// Once a frame with unscaled seconds (ads keep running while the game is paused).
    virtual void Update(float /*unscaledDt*/) {}
};

}  // namespace engine
