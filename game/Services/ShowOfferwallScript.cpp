/*
 * Opens the offerwall and passes earned credits on to the game. The request is reported and its
 * callback stored first; if no offerwall is ready, the call ends there with the callback unused.
 * Otherwise each credit notice adds to the run's total and then calls the stored callback.
 */
#include "game/Services/ShowOfferwallScript.h"

#include "game/Services/TdScenes.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace VantorGame::Services {

std::function<void(int32_t)> ShowOfferwallScript::callback;
Shared::PerRun<int32_t> ShowOfferwallScript::totalCredits{0};

void ShowOfferwallScript::showOfferwall(std::function<void(int32_t)> cb) {
    TdScenes::Instance()->event_custom("优惠墙", "请求", "1");
    callback = std::move(cb);
    auto& ads = engine::Services::Ads();
    if (!ads.IsOfferwallReady()) {
        engine::Log::Info("offerwall: not available");
        return;
    }
    // The handler captures nothing and looks up the callback when credits arrive, so the latest
    // request receives them.
    ads.ShowOfferwall([](int credits) {
        TdScenes::Instance()->event_custom("优惠墙", "激励成功", "1");
        totalCredits = totalCredits + credits;
        engine::Log::Info("offerwall: credited " + std::to_string(credits) + ", " + std::to_string(int32_t(totalCredits)) +
                          " in all");
        // The callback gets only this grant: with 20 credits already counted, a grant of 30 makes
        // the total 50 and passes 30. It stays stored, so a further grant calls it again.
        if (auto run = callback) run(credits);
    });
    TdScenes::Instance()->event_custom("优惠墙", "展示", "1");
}

}  // namespace VantorGame::Services
