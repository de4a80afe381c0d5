/*
 * Plays simulated ads through the Services registry and checks which callbacks fire, in what order
 * and when. The fixture installs a LocalAdsProvider and a ServicesSystem, so stepping the world
 * runs the ad countdown; tests request ads through Services and act as the player through the
 * provider's own methods. Callbacks append words to a log that is compared whole, which also
 * catches extra or repeated calls. The registry is global, so each fixture resets it.
 */
#include "engine/services/LocalAdsProvider.h"

#include <gtest/gtest.h>

#include <optional>

#include "World.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// A world whose frame drives the installed providers, with a 10 s local rewarded video
// and a 3 s interstitial.
class LocalAds : public ::testing::Test {
protected:
    LocalAds() {
        // The raw pointer is taken before the move, because Services owns the provider from then
        // on. It is valid until Services::Reset() or another SetAds().
        auto provider = std::make_unique<LocalAdsProvider>(10.0f, 3.0f);
        ads = provider.get();
        Services::SetAds(std::move(provider));
        world->AddSubsystem<ServicesSystem>();
    }
    // Runs before the members are destroyed, so the provider, whose callbacks capture this
    // fixture, goes away while the log still exists.
    ~LocalAds() override { Services::Reset(); }

    // Each call makes a fresh set of callbacks writing to the same log, so ads shown one after
    // another leave a single ordered trace.
    RewardedVideoCallbacks Recorder() {
        return {[this](const AdReward&) { log.push_back("paid"); }, [this] { log.push_back("closed"); },
                [this](const std::string& e) { log.push_back("failed: " + e); }};
    }

    // Frames last 0.02 s, which is why tests that need an ad to finish step one frame past its
    // length, such as 10.02 s.
    testing::World world{0.02f};
    LocalAdsProvider* ads = nullptr;
    std::vector<std::string> log;
};

TEST_F(LocalAds, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        // The 9.9 s and 10.02 s rows bracket the 10 s length: closing just before the end pays
        // nothing, while reaching it pays first and then closes.
        float watchSeconds;  // then the close button, unless the video already ended
        std::vector<std::string> expected;
    } cases[] = {
        {0.0f, {"closed"}},
        {5.0f, {"closed"}},
        {9.9f, {"closed"}},
        {10.02f, {"paid", "closed"}},
        {30.0f, {"paid", "closed"}},
    };
    for (const Case& c : cases) {
        log.clear();
        ASSERT_TRUE(Services::Ads().IsRewardedVideoReady());
        Services::Ads().ShowRewardedVideo(Recorder());
        EXPECT_TRUE(ads->showing());
        EXPECT_EQ(ads->showingKind(), LocalAdsProvider::AdKind::RewardedVideo);
        EXPECT_FLOAT_EQ(ads->secondsLeft(), 10.0f);
        world.StepSeconds(c.watchSeconds);
        // For the rows that ran to the end the ad is already gone, and this must not add a second
        // "closed".
        ads->Close();
        EXPECT_EQ(log, c.expected) << c.watchSeconds;
        EXPECT_FALSE(ads->showing());
        ads->Close();  // a second click does nothing
        // Longer than a whole video, so a countdown still running after the close would show up as
        // a late "paid".
        world.StepSeconds(11.0f);
        EXPECT_EQ(log, c.expected) << c.watchSeconds;
    }
}

TEST_F(LocalAds, CountdownRunsInUnscaledTime) {
    Services::Ads().ShowRewardedVideo(Recorder());
    Time::SetTimeScale(0.0f);  // the game is frozen behind the ad
    world.StepSeconds(4.0f);
    // Four unscaled seconds leave 6 of 10. A countdown in scaled time would still stand at 10.
    EXPECT_NEAR(ads->secondsLeft(), 6.0f, 1e-3f);
    EXPECT_FALSE(Services::Ads().IsRewardedVideoReady());  // one ad at a time

    // The refused request reports through its own callbacks and leaves the running video alone,
    // which still ends at 4 + 6.02 s and pays.
    Services::Ads().ShowRewardedVideo(Recorder());
    EXPECT_EQ(log, (std::vector<std::string>{"failed: another ad is showing"}));
    world.StepSeconds(6.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"failed: another ad is showing", "paid", "closed"}));
}

TEST_F(LocalAds, NoFillFailsAndCallbacksMayChainTheNextAd) {
    ads->SetFill(false);
    EXPECT_FALSE(Services::Ads().IsRewardedVideoReady());
    Services::Ads().ShowRewardedVideo(Recorder());
    EXPECT_EQ(log, (std::vector<std::string>{"failed: no ad available"}));
    ads->SetFill(true);

    // Closing the interstitial shows a rewarded video at once.
    log.clear();
    InterstitialCallbacks inter;
    inter.onShown = [this] { log.push_back("shown"); };
    // The provider must have let go of the finished ad before it calls onClosed. Otherwise the
    // request made in here would fail with "another ad is showing".
    inter.onClosed = [this] {
        log.push_back("inter closed");
        Services::Ads().ShowRewardedVideo(Recorder());
    };
    Services::Ads().ShowInterstitial(inter);
    EXPECT_EQ(ads->showingKind(), LocalAdsProvider::AdKind::Interstitial);
    // Just past the 3 s interstitial, so the chained video has begun and is the ad now showing.
    world.StepSeconds(3.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "inter closed"}));
    EXPECT_EQ(ads->showingKind(), LocalAdsProvider::AdKind::RewardedVideo);
    ads->Close();
    EXPECT_EQ(log.back(), "closed");

    Services::Ads().ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(ads->bannerPosition(), BannerPosition::Bottom);
    Services::Ads().SetBannerVisible(false);
    EXPECT_FALSE(ads->bannerVisible());
}

// With no provider installed, requests still answer at once through their failure path, so game
// code waiting for a callback does not hang. Analytics calls have no result and simply return.
TEST(ServicesRegistry, NullProvidersUntilInstalled) {
    std::vector<std::string> log;
    EXPECT_FALSE(Services::Ads().IsRewardedVideoReady());
    Services::Ads().ShowRewardedVideo({[&](const AdReward&) { log.push_back("paid"); }, [&] { log.push_back("closed"); },
                                       [&](const std::string&) { log.push_back("failed"); }});
    Services::Analytics().LevelBegin("Level 1");
    Services::Social().ShareScreenshot("x", [&](const ShareResult& r) { log.push_back(r.ok ? "shared" : "not shared"); });
    Services::Review().RequestReview([&](const ReviewResult& r) { log.push_back(r.ok ? "reviewed" : "no review"); });
    EXPECT_EQ(log, (std::vector<std::string>{"failed", "not shared", "no review"}));

    Services::SetAds(std::make_unique<LocalAdsProvider>());
    EXPECT_TRUE(Services::Ads().IsRewardedVideoReady());
    // Reset() goes back to the null providers, not to an empty slot, so Ads() can still be called.
    Services::Reset();
    EXPECT_FALSE(Services::Ads().IsRewardedVideoReady());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LocalAds, AFractionalFillFindsAboutThatShareOfAdsAndReloads) {
    int filled = 0;
    const int loads = 400;
    // The seed makes the run repeatable. Over 400 loads the share typically strays about 0.023
    // from 0.3, so the 0.08 tolerance is wide enough for another seed as well.
    ads->SetFillRate(0.3, 7);
    for (int i = 0; i < loads; ++i) {
        // Each pass uses up one load's answer. A filled one is shown and closed to start the next
        // load, and an empty one needs the reload wait, or the same answer would be counted again.
        if (Services::Ads().IsRewardedVideoReady()) {
            ++filled;
            Services::Ads().ShowRewardedVideo(Recorder());
            ads->Close();  // the next load happens as the ad goes away
        } else {
            world.StepSeconds(LocalAdsProvider::kReloadSeconds + 0.02f);  // the network tries again
        }
    }
    EXPECT_NEAR(double(filled) / loads, 0.3, 0.08);
    // The same seed gives the same answers.
    auto again = std::make_unique<LocalAdsProvider>();
    again->SetFillRate(0.3, 7);
    LocalAdsProvider third;
    third.SetFillRate(0.3, 7);
    // Two separate providers with equal rate and seed must agree on their first load.
    EXPECT_EQ(again->IsRewardedVideoReady(), third.IsRewardedVideoReady());
}

TEST_F(LocalAds, TheEndingRuleDecidesWithoutThePlayer) {
    struct Case {
        LocalAdsProvider::Ending ending;
        std::vector<std::string> expected;
    } cases[] = {
        {LocalAdsProvider::Ending::Close, {"closed"}},
        {LocalAdsProvider::Ending::Watch, {"paid", "closed"}},
    };
    for (const Case& c : cases) {
        log.clear();
        ads->SetEnding(c.ending);
        Services::Ads().ShowRewardedVideo(Recorder());
        ads->Close();  // a click on the close button: only the player's rule obeys it
        // A tenth of a second is enough for the Close rule to end the ad by itself, while the
        // Watch rule has ignored the click and is still counting.
        world.StepSeconds(0.1f);
        if (c.ending == LocalAdsProvider::Ending::Watch) {
            EXPECT_TRUE(ads->showing());
            // Makes 10.1 s in total, past the end of the video.
            world.StepSeconds(10.0f);
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(ads->showing());
    }
}

TEST_F(LocalAds, TheOfferwallCreditsItsAmountWhenTaken) {
    std::vector<int> credited;
    ads->SetOfferwallCredits(60);
    ASSERT_TRUE(Services::Ads().IsOfferwallReady());
    Services::Ads().ShowOfferwall([&](int n) { credited.push_back(n); });
    EXPECT_EQ(ads->showingKind(), LocalAdsProvider::AdKind::Offerwall);
    // Three times the rewarded video's length, to show that no countdown ends the offerwall.
    world.StepSeconds(30.0f);
    EXPECT_TRUE(ads->showing()) << "the page waits for the player";
    ads->TakeOffer();
    EXPECT_EQ(credited, (std::vector<int>{60}));
    Services::Ads().ShowOfferwall([&](int n) { credited.push_back(n); });
    ads->Close();
    // The list still holds the single 60 from the first offer, so the second callback was never
    // called.
    EXPECT_EQ(credited, (std::vector<int>{60})) << "closing the offerwall credits nothing";
}

TEST(LocalAdsSettings, FillAndEndingTextsAreParsed) {
    struct FillCase {
        const char* text;
        // No value means the text must be rejected. That covers numbers outside 0 to 1, trailing
        // characters as in "0.5x", and "nan", which converts to a number but fails every
        // comparison, so a check for "below 0 or above 1" would let it through.
        std::optional<double> expected;
    } fills[] = {{"always", 1.0}, {"never", 0.0}, {"0.25", 0.25}, {"1", 1.0}, {"0", 0.0},
                 {"1.5", std::nullopt}, {"-0.1", std::nullopt}, {"sometimes", std::nullopt}, {"", std::nullopt},
                 {"nan", std::nullopt}, {"0.5x", std::nullopt}};
    for (const FillCase& c : fills) {
        std::string error;
        EXPECT_EQ(LocalAdsProvider::ParseFill(c.text, &error), c.expected) << c.text;
        if (!c.expected) {
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
    LocalAdsProvider::Ending ending{};
    // Starts as true so that parsing "watch" has to clear it; a parser that left it untouched
    // would be noticed.
    bool noFill = true;
    EXPECT_TRUE(LocalAdsProvider::ParseEnding("watch", &ending, &noFill));
    EXPECT_EQ(ending, LocalAdsProvider::Ending::Watch);
    EXPECT_FALSE(noFill);
    // "none" is accepted as an ending text but reports its meaning through the noFill flag.
    EXPECT_TRUE(LocalAdsProvider::ParseEnding("none", &ending, &noFill));
    EXPECT_TRUE(noFill);
    std::string error;
    EXPECT_FALSE(LocalAdsProvider::ParseEnding("skip", &ending, &noFill, &error));
    EXPECT_NE(error.find("skip"), std::string::npos);
}

}  // namespace
}  // namespace engine
