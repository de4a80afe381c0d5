#pragma once
// The interface's one way to ask for a rewarded video.
#include <functional>

namespace VantorGame::UI {

/// `paid` runs when the video paid out; `closed` (may be empty) when it went away, paid
/// out or not, or could not be shown.
void ShowRewardedVideo(std::function<void()> paid, std::function<void()> closed = nullptr);

}  // namespace VantorGame::UI
