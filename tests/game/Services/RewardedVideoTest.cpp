// Rewarded videos through PlanManager: which action runs for which ending, the pending
// callback that a new request replaces, the 6-second retry and the payment reports.
#include "ServiceKit.h"
#include "game/Services/TdScenes.h"
#include "game/UI/PlanManager.h"
#include "game/Utils/GameUtils.h"
#include "engine/services/LocalAdsProvider.h"

namespace VantorGame::Services::testing {
namespace {

using UI::PlanManager;

class RewardedVideo : public ServiceWorld {
protected:
    void Request(const std::string& name, bool withFail = true) {
        std::function<void()> fail;
        if (withFail) fail = [this, name] { log.push_back(name + " fail"); };
        PlanManager::showVideo([this, name] { log.push_back(name + " reward"); }, fail);
    }
};

TEST_F(RewardedVideo, EachEndingRunsItsActionsOnce) {
    struct Case {
        const char* ending;
        std::vector<std::string> expected;
    } cases[] = {
        // A watched video pays out, then closes: the failure action follows the reward.
        {"watched", {"a reward", "a fail"}},
        {"closed early", {"a fail"}},
        {"failed to show", {"a fail"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Request("a");
        std::string ending = c.ending;
        if (ending == "watched") ads->FinishRewarded();
        else if (ending == "closed early") ads->CloseRewarded();
        else ads->FailRewarded("no fill");
        // The network repeating itself changes nothing.
        ads->CloseRewarded();
        world.StepSeconds(7.0f);
        EXPECT_EQ(log, c.expected) << c.ending;
    }
}

TEST_F(RewardedVideo, ASecondRequestReplacesTheFirstsCallbacks) {
    Request("a");
    auto firstVideo = ads->rewarded;  // the network keeps the first video's callbacks
    ads->rewardedReady = false;       // a video is on screen: nothing more is ready
    Request("b");
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    firstVideo.onPaidOut({});
    firstVideo.onClosed();
    // Only the second request's reward runs; the first video's close is not the second
    // request's, and the first request's failure action was dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"b reward"}));
    // The second request's retry finds the network ready and shows its own video.
    ads->rewardedReady = true;
    world.StepSeconds(6.1f);
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 2);
    ads->CloseRewarded();
    EXPECT_EQ(log, (std::vector<std::string>{"b reward", "b fail"}));
}

TEST_F(RewardedVideo, NoVideoIsRetriedOnceAfterSixSeconds) {
    struct Case {
        float readyAfter;  // seconds after the request; < 0 never
        bool shown;
    } cases[] = {{3.0f, true}, {5.9f, true}, {-1.0f, false}};
    for (const Case& c : cases) {
        log.clear();
        analytics->events.clear();
        ads->calls.clear();
        ads->rewardedReady = false;
        Request("a");
        if (c.readyAfter >= 0) {
            world.StepSeconds(c.readyAfter);
            ads->rewardedReady = true;
        }
        world.StepSeconds(5.95f - std::max(0.0f, c.readyAfter));
        EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0) << "nothing before the 6 s are up";
        world.StepSeconds(0.1f);
        EXPECT_EQ(ads->Count("ShowRewardedVideo"), c.shown ? 1 : 0) << c.readyAfter;
        world.StepSeconds(20.0f);
        EXPECT_EQ(ads->Count("ShowRewardedVideo"), c.shown ? 1 : 0) << "one retry only";
        // A retried show sends no second "shown" event; a video never shown runs nothing.
        EXPECT_EQ(CountCustom("视频 展示 1"), 0);
        if (c.shown) ads->CloseRewarded();
        EXPECT_EQ(log, c.shown ? std::vector<std::string>{"a fail"} : std::vector<std::string>{});
        ads->rewardedReady = true;
    }
}

TEST_F(RewardedVideo, OneVideoIsOneRequestAndThreeSuccessesOfOneOrder) {
    Utils::GameUtils::ADHelper::ShowVideo([this] { log.push_back("reward"); });
    EXPECT_EQ(CountCustom("视频 展示 1"), 1);
    ads->FinishRewarded();
    EXPECT_EQ(log, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(CountCustom("视频 激励成功 1"), 1);
    auto requests = analytics->OfType("charge_request");
    ASSERT_EQ(requests.size(), 1u);
    const std::string order = requests[0].name;
    EXPECT_EQ(requests[0].params.at("item"), "视频");
    EXPECT_EQ(requests[0].params.at("paymentType"), "AD");
    EXPECT_EQ(requests[0].params.at("currency"), "CNY");
    std::vector<float> at;
    for (int i = 0; i < 800; ++i) {
        size_t before = analytics->OfType("charge_success").size();
        world.Step();
        if (analytics->OfType("charge_success").size() > before) at.push_back(float(i + 1) * world.dt);
    }
    auto successes = analytics->OfType("charge_success");
    ASSERT_EQ(successes.size(), 3u);
    for (auto& s : successes) EXPECT_EQ(s.name, order);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GT(at[0], 3.0f);
    EXPECT_LE(at[2], 12.0f);
    EXPECT_GE(at[2], 9.0f);
    EXPECT_NEAR(at[1] - at[0], 3.0f, 0.1f);
    EXPECT_TRUE(TdScenes::Instance()->ChargeDic.empty());
}

TEST_F(RewardedVideo, TheLocalAdsEndAsTheCommandLineAsks) {
    struct Case {
        const char* ads;  // the --ads value
        std::vector<std::string> expected;
    } cases[] = {{"close", {"a fail"}}, {"watch", {"a reward", "a fail"}}, {"none", {}}};
    for (const Case& c : cases) {
        log.clear();
        auto local = std::make_unique<engine::LocalAdsProvider>(5.0f, 5.0f);
        engine::LocalAdsProvider::Ending ending{};
        bool noFill = false;
        ASSERT_TRUE(engine::LocalAdsProvider::ParseEnding(c.ads, &ending, &noFill));
        local->SetEnding(ending);
        if (noFill) local->SetFill(false);
        engine::Services::SetAds(std::move(local));
        Request("a");
        world.StepSeconds(30.0f);  // the video, the 6-second retry and well beyond
        EXPECT_EQ(log, c.expected) << c.ads;
    }
}

}  // namespace
}  // namespace VantorGame::Services::testing
