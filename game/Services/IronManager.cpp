/*
 * Starts the platform services once and passes the game's requests on to them. Init loads the
 * configuration, then starts the social network, analytics, ads and the ad wrappers, and finally
 * puts up the pages that local providers need. Afterwards ad requests go to the Show scripts,
 * while reviews and the store link go straight to the engine. Results come back through callbacks,
 * which may arrive later than the call that asked for them.
 */
#include "game/Services/IronManager.h"

#include "game/Services/ServiceInstance.h"
#include "game/Services/ConstApp.h"
#include "game/Services/ShowBannerScript.h"
#include "game/Services/ShowInterstitialScript.h"
#include "game/Services/ShowOfferwallScript.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/Services/TdScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/platform/OpenURL.h"
#include "engine/services/LocalAdsProvider.h"
#include "engine/services/LocalReviewDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"

namespace VantorGame::Services {
IronManager::~IronManager() = default;

std::string IronManager::IronGamePHP() { return "IronGame.php?gamename=" + ConstApp::APP_ID; }

// Obtaining the facade does not start the services; that takes a call to Init.
IronManager* IronManager::Instance() { return FindOrCreatePersistent<IronManager>("IronManager"); }

// Destroy is given the whole object, so other components sharing it with a second copy go too.
void IronManager::Awake() {
    // A second copy (a scene that carries one) leaves the first in charge.
    if (!Tarnix::Shared::SingleInstance<IronManager>::Claim(this)) gameObject()->GetEngine()->Destroy(gameObject());
}

void IronManager::Reflect(engine::Reflector& r) {
    r.Field("sdkVer", sdkVer);
    r.Field("isInit", isInit);
    r.Field("btnMoreGame", btnMoreGame);
    r.Field("btnAppraise", btnAppraise);
    r.Field("appKey", appKey);
    r.Field("AdEventNum", AdEventNum);
    r.Method("OpenReview", &IronManager::OpenReview);
    r.Method("AppraiseClick", &IronManager::AppraiseClick);
    r.Method("MoreGameClick", &IronManager::MoreGameClick);
    r.Method("showChaping", &IronManager::showChaping);
}

// The flag is set before any service starts, so a callback that calls Init again returns at once
// instead of starting everything twice.
void IronManager::Init() {
    if (isInit) return;
    isInit = true;
    AdEventNum = 0;
    // Has to precede the reading of the ad key below, which is empty until the configuration is
    // loaded.
    ConstApp::Load();
    // The standard-event sink needs no dependency check on this platform.
    engine::Log::Info("IronManager: standard events available");
    // The callbacks hold a Ref and test it, so an answer arriving after this object is destroyed
    // is dropped rather than sent through a dangling pointer.
    engine::Ref<IronManager> self(this);
    engine::Services::Social().Init(
        [self](bool ok) {
            if (self) self->InitCallback(ok);
        },
        [self](bool shown) {
            if (self) self->OnHideGame(shown);
        });
    TdScenes::Instance()->init();
    appKey = ConstApp::Iron_Android_appKey;
    engine::Log::Info("IronManager: advertiser id local");
    engine::Services::Ads().Init(appKey);
    ShowInterstitialScript::Instance()->Init();
    ShowRewardedVideoScript::Instance()->Init();
    SpawnLocalPages();
}

// One prefab serves both ads and review, so it is created when either provider is a local one. If
// it cannot be loaded, the errors are logged and Init still completes.
void IronManager::SpawnLocalPages() {
    // The local providers draw nothing themselves: the game shows their pages.
    bool localAds = dynamic_cast<engine::LocalAdsProvider*>(&engine::Services::Ads()) != nullptr;
    bool localReview = dynamic_cast<engine::LocalReviewDialog*>(&engine::Services::Review()) != nullptr;
    if (!localAds && !localReview) return;
    std::vector<engine::LoadError> errors;
    auto prefab = engine::AssetDatabase::Current().LoadPrefab("prefabs/ui/LocalServices", &errors);
    if (!prefab) {
        for (auto& e : errors) engine::Log::Error(e.ToString());
        engine::Log::Error("IronManager: prefabs/ui/LocalServices is missing or broken; ads and review show nothing");
        return;
    }
    // Init does its work only once, so pages lost with a scene would not be created again; hence
    // they are marked persistent.
    if (auto* pages = prefab->Instantiate(*gameObject()->GetEngine(), nullptr))
        gameObject()->GetEngine()->MarkPersistent(pages);
}

void IronManager::onApplicationPause(bool isPaused) {
    engine::Log::Info(std::string("IronManager: application ") + (isPaused ? "paused" : "resumed"));
    engine::Services::Ads().OnApplicationPause(isPaused);
}

void IronManager::showBanner(int32_t _position) { ShowBannerScript::showBanner(_position); }
void IronManager::bannerVisible(bool _visible) { ShowBannerScript::visibleBanner(_visible); }
void IronManager::showChaping() { ShowInterstitialScript::Instance()->ShowInterstitialButtonClicked(); }

void IronManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    ShowRewardedVideoScript::Instance()->showVideo(std::move(_callback), std::move(actionFail));
}

void IronManager::showOffer(std::function<void(int32_t)> _callback) {
    ShowOfferwallScript::showOfferwall(std::move(_callback));
}

void IronManager::OpenReview() { StartReview(); }
void IronManager::AppraiseClick() { StartReview(); }

// The result is true in either case and says nothing about the review's outcome, which arrives
// later in StartReview's callback. With `isOpen` false nothing is requested.
bool IronManager::appraise_URL(bool isOpen) {
    if (isOpen) StartReview();
    return true;
}

// The callback captures nothing, so it does not depend on this object still existing. A failed
// request is logged with its code and not passed to the caller.
void IronManager::StartReview() {
    engine::Services::Review().RequestReview([](const engine::ReviewResult& r) {
        if (!r.ok) {
            engine::Log::Info("requestFlowOperation:" + std::to_string(r.errorCode));
            return;
        }
        engine::Log::Info("open review over !");
    });
}

// With `isOpen` false this is a pure query, which SetTowButton uses to decide whether its button
// shows. The link is empty when it was not configured and also when ConstApp::Load rejected its
// form, so both cases end in the same log line.
bool IronManager::moreGame_URL(bool isOpen) {
    if (ConstApp::Google_MoreGameUrl.empty()) {
        engine::Log::Info(kMissingMoreGameUrl);
        return false;
    }
    if (isOpen) {
        TdScenes::Instance()->event_custom("更多游戏", "请求", "1");
        engine::OpenURL(ConstApp::Google_MoreGameUrl);
    }
    return true;
}

void IronManager::MoreGameClick() { moreGame_URL(true); }

// A null argument empties the stored reference and skips the binding for that button. Call this
// after Init: until the configuration is loaded the link is empty, and the more-games button would
// be hidden.
void IronManager::SetTowButton(engine::Button* _btnMoreGame, engine::Button* _btnAppraise) {
    btnMoreGame = engine::Ref<engine::Button>(_btnMoreGame);
    btnAppraise = engine::Ref<engine::Button>(_btnAppraise);
    if (_btnMoreGame) {
        // Binding the same button again must not open the page twice per click.
        _btnMoreGame->onClick.RemoveListener(this, &IronManager::MoreGameClick);
        _btnMoreGame->onClick.AddListener(this, &IronManager::MoreGameClick);
        _btnMoreGame->gameObject()->SetActive(moreGame_URL(false));
    }
    if (_btnAppraise) {
        // Removed first for the same reason as above: two bindings would ask for two reviews per
        // click.
        _btnAppraise->onClick.RemoveListener(this, &IronManager::AppraiseClick);
        _btnAppraise->onClick.AddListener(this, &IronManager::AppraiseClick);
        _btnAppraise->gameObject()->SetActive(true);
    }
}

// An unlisted id is ignored without a log line, so a new event needs its own case here.
void IronManager::StandardEvent(int32_t id) {
    auto& analytics = engine::Services::Analytics();
    switch (id) {
        case 0: analytics.StandardEvent("tutorial_begin", {}); break;
        case 1: analytics.StandardEvent("tutorial_complete", {}); break;
        case 2: analytics.StandardEvent("achievement_unlocked", {{"achievement_id", "1"}}); break;
        default: break;
    }
}

// The app is activated only after a successful start. A failure is just logged, and the other
// services do not wait for this answer.
void IronManager::InitCallback(bool initialised) {
    if (!initialised) {
        engine::Log::Info("IronManager: social network failed to start");
        return;
    }
    engine::Services::Social().ActivateApp();
    engine::Log::Info("IronManager: social network started, app activated");
}

// True means the game is visible again and sets the scale to 1; false means it is covered and
// stops scaled time at 0.
void IronManager::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace VantorGame::Services
