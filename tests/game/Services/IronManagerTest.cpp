// The facade: one start per run, interstitials with their standard events, banners and
// the offerwall, the more-games link, the review flow and the social network's hiding.
#include "ServiceKit.h"
#include "game/Services/ConstApp.h"
#include "game/Services/Main.h"
#include "game/Services/ShowOfferwallScript.h"
#include "engine/platform/Settings.h"
#include "game/Services/TdScenes.h"
#include "game/UI/PlanManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/OpenURL.h"
#include "engine/ui/Button.h"

namespace VantorGame::Services::testing {
namespace {

using Facade = ServiceWorld;

TEST_F(Facade, StartsOncePerRun) {
    IronManager::Instance()->Init();
    // The provider must have been initialised once in all, even if the facade was already running
    // before the call above.
    EXPECT_EQ(ads->Count("Init " + ConstApp::Iron_Android_appKey), 1);
    EXPECT_EQ(analytics->OfType("init").size(), 1u);
    EXPECT_EQ(ads->Count("LoadInterstitial"), 1) << "the first interstitial is requested at start";
    // The social network reports back: the app is activated once it started.
    social->initialised = true;
    // The test plays the network's part and calls the callback by hand, after setting the state
    // that the facade may look at.
    social->onInitialised(true);
    EXPECT_EQ(social->Count("ActivateApp"), 1);
    // The network hides the game behind its page and shows it again.
    social->onHideGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    social->onHideGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    IronManager::Instance()->onApplicationPause(true);
    EXPECT_EQ(ads->Count("Pause"), 1);
}

TEST_F(Facade, OnlyTheFirstThreeInterstitialsSendAStandardEvent) {
    std::vector<std::string> closes;
    // Each round shows one interstitial and closes it, so every round adds one "shown" and one
    // "closed" entry. Five rounds make ten entries, and the last pair sits at 8 and 9.
    for (int i = 0; i < 5; ++i) {
        ShowInterstitialScript::Instance()->ShowInterstitialButtonClicked(
            [&closes, i] { closes.push_back("shown " + std::to_string(i)); },
            [&closes, i] { closes.push_back("closed " + std::to_string(i)); });
        ads->CloseInterstitial();
    }
    std::vector<std::string> standard;
    for (auto& e : analytics->OfType("standard")) standard.push_back(e.name);
    EXPECT_EQ(standard, (std::vector<std::string>{"tutorial_begin", "tutorial_complete", "achievement_unlocked"}));
    EXPECT_EQ(analytics->OfType("standard")[2].params.at("achievement_id"), "1");
    // The counter goes on to 5 although the standard events stop after three, and the custom
    // events and payment requests are also sent for all five.
    EXPECT_EQ(IronManager::Instance()->AdEventNum, 5);
    EXPECT_EQ(CountCustom("插屏 展示 1"), 5);
    EXPECT_EQ(analytics->OfType("charge_request").size(), 5u);
    EXPECT_EQ(closes.size(), 10u);
    EXPECT_EQ(closes[8], "shown 4");
    EXPECT_EQ(closes[9], "closed 4");
}

TEST_F(Facade, AnInterstitialNotReadyIsLoadedAndRetriedOnce) {
    ads->interstitialReady = false;
    UI::PlanManager::ShowChaping();
    // Two loads: the one requested at start, and another because nothing was ready to show.
    EXPECT_EQ(ads->Count("LoadInterstitial"), 2);
    world.StepSeconds(3.0f);
    // Becoming ready during the wait must not show anything by itself. At 3.0 + 2.9 = 5.9 seconds
    // there is still no show, and at 6.1 the retry has happened.
    ads->interstitialReady = true;
    world.StepSeconds(2.9f);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
    // Time goes on well past another interval to prove that the retry does not repeat.
    world.StepSeconds(10.0f);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
}

TEST_F(Facade, BannersAndTheOfferwall) {
    auto* iron = IronManager::Instance();
    iron->showBanner(IronManager::Banner_BOTTOM);
    iron->showBanner(7);  // no such position: requested, nothing loaded
    iron->bannerVisible(false);
    EXPECT_EQ(ads->Count("ShowBanner 1"), 1);
    EXPECT_EQ(ads->Count("ShowBanner 0"), 0);
    EXPECT_EQ(ads->Count("SetBannerVisible 0"), 1);
    // Both calls count as requests, including the one with position 7, which never reached the
    // provider as a show.
    EXPECT_EQ(CountCustom("横幅 请求 1"), 2);

    std::vector<int32_t> credited;
    iron->showOffer([&](int32_t c) { credited.push_back(c); });
    EXPECT_EQ(CountCustom("优惠墙 展示 1"), 1);
    // Acts as the network paying out. The amount must reach the callback given to showOffer
    // unchanged.
    ads->CreditOfferwall(40);
    EXPECT_EQ(credited, (std::vector<int32_t>{40}));
    EXPECT_EQ(CountCustom("优惠墙 激励成功 1"), 1);
    ads->offerwallReady = false;
    iron->showOffer([&](int32_t c) { credited.push_back(c); });
    // The second call is still counted as a request, but with no offerwall ready the show count
    // stays at 1.
    EXPECT_EQ(CountCustom("优惠墙 请求 1"), 2);
    EXPECT_EQ(CountCustom("优惠墙 展示 1"), 1) << "an offerwall that is not ready is not shown";
}

// "In all" counts one run's credits: a second engine in the process starts from none.
TEST(Offerwall, CreditsAreCountedPerRun) {
    // The empty TestBody makes the fixture a concrete class, so that a test can create and destroy
    // whole runs itself. The test runner does not drive these objects, so SetUp and TearDown are
    // not called for them and only constructors and destructors do the work.
    struct OneRun : ServiceWorld {
        void TestBody() override {}
        void Credit(int32_t credits) {
            IronManager::Instance()->showOffer([](int32_t) {});
            ads->CreditOfferwall(credits);
        }
    };
    {
        // The enclosing braces end the first run, with its total of 40 + 10 = 50, before the
        // second begins. A total that survived would read 90 below.
        OneRun first;
        first.Credit(40);
        first.Credit(10);
        EXPECT_EQ(int32_t(ShowOfferwallScript::totalCredits), 50);
    }
    OneRun second;
    second.Credit(40);
    EXPECT_EQ(int32_t(ShowOfferwallScript::totalCredits), 40) << "the first run's credits are not carried over";
}

TEST_F(Facade, TheMoreGamesLinkOpensOnlyWebLinks) {
    std::vector<std::vector<std::string>> launched;
    // Replaces the launcher so that no browser starts, and records the arguments instead.
    // Returning true reports the launch as successful.
    engine::SetProcessLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // The two answers are separate: a link that is set but refused still gives configured true,
    // while opened says whether the launcher was called.
    struct Case {
        const char* url;
        bool configured;  // moreGame_URL's answer
        bool opened;
    } cases[] = {
        {"", false, false},
        {"https://example.com/more-games", true, true},
        {"http://example.com/a?b=c", true, true},
        {"javascript:alert(1)", true, false},
        {"file:///etc/passwd", true, false},
        {"https://example.com/a b", true, false},
    };
    for (const Case& c : cases) {
        // Both records are emptied for each case, so a launch or a log line from an earlier link
        // cannot satisfy the checks.
        launched.clear();
        world.log().Clear();
        ConstApp::Google_MoreGameUrl = c.url;
        EXPECT_EQ(IronManager::Instance()->moreGame_URL(true), c.configured) << c.url;
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            // The link is the last argument of the launched command, and it must arrive unaltered.
            EXPECT_EQ(launched[0].back(), c.url);
        }
        if (!c.configured) {
            EXPECT_TRUE(world.log().Contains(IronManager::kMissingMoreGameUrl));
        }
        if (c.configured && !c.opened) {
            EXPECT_FALSE(world.log().Errors().empty()) << "refused with a log line: " << c.url;
        }
    }
    // The hook refers to a local variable of this test, so it must be removed before the test
    // returns.
    engine::SetProcessLauncher({});
    // The field is static and would otherwise carry the last link into later tests.
    ConstApp::Google_MoreGameUrl.clear();
}

TEST_F(Facade, TheMoreGamesButtonShowsOnlyWithALink) {
    auto* more = world.Create("More")->AddComponent<engine::Button>();
    auto* rate = world.Create("Rate")->AddComponent<engine::Button>();
    for (bool withLink : {false, true}) {
        ConstApp::Google_MoreGameUrl = withLink ? "https://example.com/games" : "";
        // Both buttons start in the opposite of the state expected below, so SetTowButton has to
        // change them for the checks to pass.
        more->gameObject()->SetActive(!withLink);
        rate->gameObject()->SetActive(false);
        IronManager::Instance()->SetTowButton(more, rate);
        EXPECT_EQ(more->gameObject()->activeSelf(), withLink);
        EXPECT_TRUE(rate->gameObject()->activeSelf());
    }
    IronManager::Instance()->SetTowButton(nullptr, nullptr);  // both absent: nothing to bind
    // The loop passed the same rate button to SetTowButton twice, and one press must still lead to
    // a single review request.
    rate->Press();
    EXPECT_EQ(review->Count("RequestReview"), 1) << "the rate button starts the review flow once per click";
    ConstApp::Google_MoreGameUrl.clear();
}

TEST_F(Facade, TheReviewFlowLogsHowItEnded) {
    IronManager::Instance()->OpenReview();
    // Completes the pending review by hand with a success flag, a code and a message. The failure
    // below passes code 4, which has to appear in the log.
    review->Complete({true, 0, {}});
    EXPECT_TRUE(world.log().Contains("open review over !"));
    // Returns true without starting a flow, so the request count stays at the 1 from OpenReview.
    EXPECT_TRUE(IronManager::Instance()->appraise_URL(false));
    EXPECT_EQ(review->Count("RequestReview"), 1) << "appraise_URL(false) only answers";
    IronManager::Instance()->AppraiseClick();
    review->Complete({false, 4, "no store"});
    EXPECT_TRUE(world.log().Contains("requestFlowOperation:4"));
}

TEST_F(Facade, TheServiceTestPanelCallsTheFacade) {
    auto* panel = world.Create("Main")->AddComponent<Main>();
    EXPECT_EQ(ads->Count("Init " + ConstApp::Iron_Android_appKey), 1) << "the facade starts once, not again";
    panel->showBanner();
    panel->showChaping();
    panel->showVideo();
    panel->showOffer();
    panel->OpenReview();
    EXPECT_EQ(ads->Count("ShowBanner 0"), 1);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads->Count("ShowOfferwall"), 1);
    EXPECT_EQ(review->Count("RequestReview"), 1);
    // The link comes from the settings and is appended to the invitation text. Invite and
    // InviteFriends both send that same text, hence the count of 2.
    engine::Settings::Set("social.inviteLink", "https://example.com/vantor");
    panel->Invite();
    panel->InviteFriends();
    EXPECT_EQ(social->Count("Invite Come play this great game! https://example.com/vantor"), 2);
    engine::Settings::Reload();
    world->SendApplicationPause(true);
    EXPECT_EQ(ads->Count("Pause"), 1) << "the panel forwards the pause once";
}

// States 1 and 2 map to "complete" and "fail", and everything else tried here, including 5 and -1,
// falls back to "begin" as 0 does.
TEST(TdScenesLevels, StateNumbersMapToBeginCompleteAndFail) {
    engine::testing::World world;
    auto rec = std::make_unique<engine::RecordingAnalyticsProvider>();
    // The raw pointer is taken before ownership moves to Services. It must not be used after the
    // Reset at the end of the test.
    auto* analytics = rec.get();
    engine::Services::SetAnalytics(std::move(rec));
    struct Case {
        int32_t state;
        const char* expected;
    } cases[] = {{0, "begin"}, {1, "complete"}, {2, "fail"}, {5, "begin"}, {-1, "begin"}};
    for (const Case& c : cases) {
        // Leaves only the current case's event in the list, so index 0 is always the one just
        // sent.
        analytics->events.clear();
        TdScenes::Instance()->event_lv(c.state, "Level 3", "caught");
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].name, "Level 3");
        EXPECT_EQ(analytics->events[0].params.at("state"), c.expected) << c.state;
    }
    engine::Services::Reset();
}

}  // namespace
}  // namespace VantorGame::Services::testing
