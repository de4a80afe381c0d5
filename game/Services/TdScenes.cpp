/*
 * Sends the game's events to the analytics provider and reports ad views as payments. Level and
 * custom events are passed on immediately. ShowCharge sends a payment request and leaves a count
 * in ChargeDic, which FixedUpdate works off by reporting one success per order in each timed pass.
 * The reports therefore depend on the component staying alive and receiving fixed steps.
 */
#include "game/Services/TdScenes.h"

#include <cmath>

#include "game/Services/ConstApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/services/Services.h"
#include "game/Shared/SingleInstance.h"

namespace VantorGame::Services {
using Instances = Tarnix::Shared::SingleInstance<TdScenes>;

TdScenes::~TdScenes() = default;

// Tries the claimed object, then one found in the scene, then creates one. Without a running
// engine it returns null, so callers that use the result directly need an engine.
TdScenes* TdScenes::Instance() {
    if (TdScenes* t = Instances::Get()) return t;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    if (auto* found = eng->FindObjectOfType<TdScenes>()) {
        Instances::Claim(found);
        return found;
    }
    auto* go = eng->CreateGameObject("TdScenes");
    eng->MarkPersistent(go);
    return go->AddComponent<TdScenes>();
}

void TdScenes::Awake() {
    // Fills the slot for an object that Instance() has just created, so the next call returns it
    // without a search.
    Instances::Claim(this);
}

void TdScenes::Reflect(engine::Reflector& r) { r.Field("_lastTime", _lastTime); }

void TdScenes::init() {
    engine::Services::Analytics().Init(ConstApp::Td_appId, kChannel);
    // The player is anonymous: no profile beyond the device is kept.
    engine::Log::Info("TdScenes: anonymous player profile");
}

// The cause is sent only with a failure; the other two events ignore it.
void TdScenes::event_lv(int32_t state, const std::string& missionId, const std::string& cause) {
    auto& analytics = engine::Services::Analytics();
    if (state == LV_FAILED) analytics.LevelFail(missionId, cause);
    else if (state == LV_COMPLET) analytics.LevelComplete(missionId);
    else analytics.LevelBegin(missionId);
}

void TdScenes::event_custom(const std::string& eventId, const std::string& key, const std::string& value) {
    engine::Services::Analytics().CustomEvent(eventId, {{key, value}});
}

void TdScenes::event_dic(const std::string& eventId, const std::map<std::string, std::string>& parameters) {
    engine::Services::Analytics().CustomEvent(eventId, parameters);
}

int64_t TdScenes::GetTimeStamp() { return int64_t(std::floor(engine::Clock::LocalSeconds())); }

void TdScenes::ShowCharge(const std::string& _iapId) {
    const std::string orderId = std::to_string(GetTimeStamp());
    // Remembers the successes still owed, since they are sent by later steps and not by this call.
    ChargeDic[orderId] = kChargeReports;
    engine::ChargeRequest request;
    request.orderId = orderId;
    request.item = _iapId;
    // Each ad view is reported with the same fixed amount, whatever the item.
    request.amount = 1.0;
    request.currency = "CNY";
    request.virtualAmount = 1.0;
    request.paymentType = "AD";
    engine::Services::Analytics().ChargeRequested(request);
}

void TdScenes::FixedUpdate() {
    // The timer is tested before the step is added and must exceed the interval. With steps of 0.5
    // s, 3.0 does not trigger a pass but 3.5 does, so passes come every seven steps. It also runs
    // while no order is waiting, so a new order's first success can come in less than a full
    // interval.
    if (_lastTime > kChargeInterval) {
        for (auto it = ChargeDic.begin(); it != ChargeDic.end();) {
            engine::Services::Analytics().ChargeSucceeded(it->first);
            // An order goes 3, 2, 1 and is removed in its third pass. erase returns the next
            // entry, because the old iterator is no longer valid.
            if (--it->second <= 0) it = ChargeDic.erase(it);
            else ++it;
        }
        _lastTime = 0;
    }
    _lastTime += engine::Time::fixedDeltaTime();
}

}  // namespace VantorGame::Services
