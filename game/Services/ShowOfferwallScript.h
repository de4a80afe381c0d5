#pragma once
// The offerwall: one pending credit callback at a time, given the credits earned.
#include <cstdint>
#include <functional>

#include "game/Shared/PerRun.h"

namespace VantorGame::Services {

class ShowOfferwallScript {
public:
    static std::function<void(int32_t)> callback;
    /// Credits granted this run; a new engine starts again from none.
    static Shared::PerRun<int32_t> totalCredits;
    static void showOfferwall(std::function<void(int32_t)> cb);
};

}  // namespace VantorGame::Services
