#pragma once
// The offerwall: one pending credit callback at a time, given the credits earned.
#include <cstdint>
#include <functional>

namespace VantorGame::Services {

class ShowOfferwallScript {
public:
    static std::function<void(int32_t)> callback;
    /// Credits granted this run.
    static int32_t totalCredits;
    static void showOfferwall(std::function<void(int32_t)> cb);
};

}  // namespace VantorGame::Services
