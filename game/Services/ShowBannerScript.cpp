/*
 * Passes banner requests to the current ads provider and reports each one to analytics. The event
 * goes out before the position is checked, so a request with an unknown position is counted too.
 */
#include "game/Services/ShowBannerScript.h"

#include "game/Services/TdScenes.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace VantorGame::Services {

void ShowBannerScript::showBanner(int32_t position) {
    TdScenes::Instance()->event_custom("横幅", "请求", "1");
    // Only 0 and 1 reach the provider; 2, for example, just logs "banner: no position 2".
    if (position == 0) engine::Services::Ads().ShowBanner(engine::BannerPosition::Top);
    else if (position == 1) engine::Services::Ads().ShowBanner(engine::BannerPosition::Bottom);
    else engine::Log::Info("banner: no position " + std::to_string(position));
}

void ShowBannerScript::visibleBanner(bool visible) { engine::Services::Ads().SetBannerVisible(visible); }

}  // namespace VantorGame::Services
