/*
 * Gives a service test fresh recording providers and a way to read back what they saw. The
 * constructor hands ownership of the four providers to the static services facade and keeps raw
 * pointers, through which tests inspect the calls. The destructor clears the static script hooks
 * and resets the facade, so nothing carries over into the next test.
 */
#pragma once
// A world whose frame drives recording ad, analytics, social and review providers, with
// the services facade started, for the game's service layer tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowInterstitialScript.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"

namespace VantorGame::Services::testing {

class ServiceWorld : public ::testing::Test {
protected:
    ServiceWorld() {
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr null; the
        // other three providers follow the same order.
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        auto an = std::make_unique<engine::RecordingAnalyticsProvider>();
        analytics = an.get();
        engine::Services::SetAnalytics(std::move(an));
        auto so = std::make_unique<engine::RecordingSocialProvider>();
        social = so.get();
        engine::Services::SetSocial(std::move(so));
        auto re = std::make_unique<engine::RecordingReviewProvider>();
        review = re.get();
        engine::Services::SetReview(std::move(re));
        world->AddSubsystem<engine::ServicesSystem>();
        ShowRewardedVideoScript::ResetPending();
        IronManager::Instance()->Init();
    }
    ~ServiceWorld() override {
        ShowRewardedVideoScript::ResetPending();
        ShowInterstitialScript::IntersShowCallback = {};
        ShowInterstitialScript::IntersCloseCallback = {};
        engine::Services::Reset();
    }

    /// Custom events as "id key value".
    std::vector<std::string> CustomEvents() const {
        // One line per parameter: an event with two parameters gives two lines, and one without
        // parameters gives none.
        std::vector<std::string> out;
        for (auto& e : analytics->OfType("custom"))
            for (auto& [k, v] : e.params) out.push_back(e.name + " " + k + " " + v);
        return out;
    }
    // Compares whole lines, so the text must hold id, key and value with single spaces between
    // them.
    int CountCustom(const std::string& text) const {
        int n = 0;
        for (auto& c : CustomEvents()) n += c == text;
        return n;
    }

    engine::testing::World world{0.02f};
    engine::RecordingAdsProvider* ads = nullptr;
    engine::RecordingAnalyticsProvider* analytics = nullptr;
    engine::RecordingSocialProvider* social = nullptr;
    engine::RecordingReviewProvider* review = nullptr;
    std::vector<std::string> log;
};

}  // namespace VantorGame::Services::testing
