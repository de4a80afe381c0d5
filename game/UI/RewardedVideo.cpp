#include "game/UI/RewardedVideo.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace VantorGame::UI {

void ShowRewardedVideo(std::function<void()> paid, std::function<void()> closed) {
    engine::Log::Info("展示视频");
    engine::RewardedVideoCallbacks callbacks;
    callbacks.onPaidOut = [paid](const engine::AdReward&) {
        if (paid) paid();
    };
    callbacks.onClosed = [closed] {
        if (closed) closed();
    };
    callbacks.onShowFailed = [closed](const std::string&) {
        if (closed) closed();
    };
    engine::Services::Ads().ShowRewardedVideo(std::move(callbacks));
}

}  // namespace VantorGame::UI
