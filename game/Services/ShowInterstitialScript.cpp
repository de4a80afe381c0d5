/*
 * Shows interstitials through the ads provider and keeps the next one loading. A request stores
 * its two callbacks, then either goes straight to ShowOK or asks for a load and leaves one delayed
 * check to a coroutine. ShowOK sends the reports, then hands the provider handlers that read the
 * stored callbacks when they fire. Since the pair is static, a newer request replaces it for an ad
 * that is still waiting or open.
 */
#include "game/Services/ShowInterstitialScript.h"

#include "game/Services/ServiceInstance.h"
#include "game/Services/IronManager.h"
#include "game/Services/TdScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace VantorGame::Services {
std::function<void()> ShowInterstitialScript::IntersShowCallback;
std::function<void()> ShowInterstitialScript::IntersCloseCallback;

ShowInterstitialScript::~ShowInterstitialScript() = default;

ShowInterstitialScript* ShowInterstitialScript::Instance() {
    return FindOrCreatePersistent<ShowInterstitialScript>("ShowInterstitialScript");
}

void ShowInterstitialScript::Awake() {
    // A second copy (a scene that carries one) leaves the first in charge.
    if (!Tarnix::Shared::SingleInstance<ShowInterstitialScript>::Claim(this)) gameObject()->GetEngine()->Destroy(gameObject());
}

// Loading ahead gives the first request a chance to find an ad ready.
void ShowInterstitialScript::Init() { engine::Services::Ads().LoadInterstitial(); }

void ShowInterstitialScript::ShowInterstitialButtonClicked(std::function<void()> showCb,
                                                           std::function<void()> closeCb) {
    // Stored before the readiness check because ShowOK takes no arguments and reads them from
    // here, whether it runs now or after the wait.
    IntersShowCallback = std::move(showCb);
    IntersCloseCallback = std::move(closeCb);
    engine::Log::Info("ShowInterstitialButtonClicked");
    if (engine::Services::Ads().IsInterstitialReady()) {
        ShowOK();
        return;
    }
    engine::Services::Ads().LoadInterstitial();
    engine::Log::Info("interstitial: not ready, loading; trying again in 6 s");
    StartCoroutine(RetryLater());
}

// Checks once and does not start another wait. If there is still no ad, neither callback runs and
// the pair stays stored until the next request.
engine::Routine ShowInterstitialScript::RetryLater() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    if (engine::Services::Ads().IsInterstitialReady()) {
        engine::Log::Info("interstitial: ready now, showing it");
        ShowOK();
    } else {
        engine::Log::Info("interstitial: still not ready");
    }
}

void ShowInterstitialScript::ShowOK() {
    IronManager* iron = IronManager::Instance();
    const int32_t n = ++iron->AdEventNum;
    // The event number counts from zero: with AdEventNum at 0, the counter becomes 1 and event 0
    // is sent.
    iron->StandardEvent(n - 1);
    TdScenes::Instance()->ShowCharge("插屏");
    TdScenes::Instance()->event_custom("插屏", "展示", "1");
    engine::InterstitialCallbacks cbs;
    cbs.onShown = [] {
        engine::Log::Info("interstitial: shown");
        // The next ad is requested while this one is on screen.
        engine::Services::Ads().LoadInterstitial();
    };
    cbs.onClosed = [] {
        // Runs a copy, so the callback may itself request another interstitial and replace the
        // stored one while it is running.
        if (auto run = IntersCloseCallback) run();
        engine::Log::Info("interstitial: closed");
    };
    cbs.onShowFailed = [](const std::string& error) {
        engine::Log::Info("interstitial: show failed: " + error);
        engine::Services::Ads().LoadInterstitial();
    };
    engine::Services::Ads().ShowInterstitial(std::move(cbs));
    // Runs when the show call has returned, independently of onShown.
    if (auto run = IntersShowCallback) run();
}

}  // namespace VantorGame::Services
