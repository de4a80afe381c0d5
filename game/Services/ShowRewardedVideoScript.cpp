/*
 * Runs rewarded videos from request to payout. showVideo stores a reward callback and a failure
 * action, then the video is shown at once or after a single delayed check. The provider's notices
 * come back to OnRewarded, OnClosed and OnShowFailed. The reward callback belongs to whichever
 * request is pending, while the failure action is tied to a serial number, so a late notice from
 * an older video cannot trigger a newer request's action.
 */
#include "game/Services/ShowRewardedVideoScript.h"

#include "game/Services/ServiceInstance.h"
#include "game/Services/TdScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace VantorGame::Services {
namespace {
// The failure action belongs to one request; a later request drops an earlier one's.
uint64_t requestSerial = 0;
// Serial of the request that owns failAction. showVideo hands out serials from 1, and 0 means that
// no request owns one.
uint64_t failRequest = 0;
std::function<void()> failAction;
}  // namespace

std::function<void()> ShowRewardedVideoScript::callback;

ShowRewardedVideoScript::~ShowRewardedVideoScript() = default;

ShowRewardedVideoScript* ShowRewardedVideoScript::Instance() {
    return FindOrCreatePersistent<ShowRewardedVideoScript>("ShowRewardedVideoScript");
}

void ShowRewardedVideoScript::Awake() {
    // A second copy (a scene that carries one) leaves the first in charge.
    if (!Tarnix::Shared::SingleInstance<ShowRewardedVideoScript>::Claim(this)) gameObject()->GetEngine()->Destroy(gameObject());
}

// requestSerial is deliberately not reset: if request 4 is still open, the next one becomes 5, and
// the closing of 4 cannot match it.
void ShowRewardedVideoScript::ResetPending() {
    callback = {};
    failAction = {};
    failRequest = 0;
}

void ShowRewardedVideoScript::Init() { engine::Log::Info("ShowRewardedVideoScript: ready"); }

void ShowRewardedVideoScript::showVideo(std::function<void()> cb, std::function<void()> actionFail) {
    callback = std::move(cb);
    failRequest = ++requestSerial;
    failAction = std::move(actionFail);
    ShowRewardedVideoButtonClicked();
}

// Can also be called without showVideo; it then works with whatever callback and serial are
// current.
void ShowRewardedVideoScript::ShowRewardedVideoButtonClicked() {
    engine::Log::Info("ShowRewardedVideoButtonClicked");
    if (engine::Services::Ads().IsRewardedVideoReady()) {
        Show(true);
        return;
    }
    engine::Log::Info("rewarded video: none available, trying again in 6 s");
    StartCoroutine(RetryLater());
}

// The wait carries no request of its own. If a newer request arrives meanwhile, the video shown
// here counts for that one, because Show reads the serial only then.
engine::Routine ShowRewardedVideoScript::RetryLater() {
    co_await engine::WaitForSeconds{kRetrySeconds};
    if (engine::Services::Ads().IsRewardedVideoReady()) {
        engine::Log::Info("rewarded video: available now, showing it");
        Show(false);
    } else {
        engine::Log::Info("rewarded video: still none available");
    }
}

void ShowRewardedVideoScript::Show(bool sendShownEvent) {
    if (sendShownEvent) TdScenes::Instance()->event_custom("视频", "展示", "1");
    // Fixed at show time. If video 3 is open when request 4 is made, closing it still reports 3,
    // which no longer matches failRequest, so the action of 4 is kept.
    const uint64_t request = requestSerial;
    // The provider may hold these handlers longer than the component lives, so they go through a
    // reference that is tested before each use.
    engine::Ref<ShowRewardedVideoScript> self(this);
    engine::RewardedVideoCallbacks cbs;
    cbs.onPaidOut = [self](const engine::AdReward& r) {
        if (self) self->OnRewarded(r.name, r.amount);
    };
    cbs.onClosed = [self, request] {
        if (self) self->OnClosed(request);
    };
    cbs.onShowFailed = [self, request](const std::string& error) {
        if (self) self->OnShowFailed(request, error);
    };
    engine::Services::Ads().ShowRewardedVideo(std::move(cbs));
}

void ShowRewardedVideoScript::OnRewarded(const std::string& rewardName, int amount) {
    TdScenes::Instance()->ShowCharge("视频");
    TdScenes::Instance()->event_custom("视频", "激励成功", "1");
    engine::Log::Info("rewarded video: reward " + std::to_string(amount) + " " + rewardName);
    if (callback) {
        // Consumed by its payout; the callback may already start the next request.
        auto run = std::move(callback);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
        // must come before run(), or it would wipe a callback stored by a new request.
        callback = {};
        run();
    }
}

namespace {
// Runs the action at most once: a second notice for the same request finds it empty. It is taken
// out before the call so that it can start a new request, whose own action then stays in place.
void RunFailAction(uint64_t request) {
    if (request != failRequest || !failAction) return;
    auto run = std::move(failAction);
    failAction = {};
    run();
}
}  // namespace

void ShowRewardedVideoScript::OnClosed(uint64_t request) {
    engine::Log::Info("rewarded video: closed");
    RunFailAction(request);
}

void ShowRewardedVideoScript::OnShowFailed(uint64_t request, const std::string& error) {
    engine::Log::Info("rewarded video: show failed: " + error);
    RunFailAction(request);
}

}  // namespace VantorGame::Services
