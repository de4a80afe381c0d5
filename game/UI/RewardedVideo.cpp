#include "game/UI/RewardedVideo.h"

#include "game/Utils/GameUtils.h"

namespace VantorGame::UI {

// Through the one advertisement helper, so every video is counted, retried and reported.
void ShowRewardedVideo(std::function<void()> paid, std::function<void()> closed) {
    Utils::GameUtils::ADHelper::ShowVideo(std::move(paid), std::move(closed));
}

}  // namespace VantorGame::UI
