#pragma once
// Banners: a standard banner at the top (0) or the bottom (1).
#include <cstdint>

namespace VantorGame::Services {

class ShowBannerScript {
public:
    /// Requests and shows a banner; positions other than 0 and 1 load nothing.
    static void showBanner(int32_t position = 0);
    static void visibleBanner(bool visible);
};

}  // namespace VantorGame::Services
