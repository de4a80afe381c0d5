// The online reward: the amount stepping up with time in play, carried over between runs
// in "onlygold", and its plain and doubled claims.
#include <gtest/gtest.h>

#include "RewardPages.h"
#include "engine/platform/Prefs.h"
#include "game/Rewards/GameOnline.h"

namespace VantorGame::Rewards {
namespace {

using testing::PageWorld;

// Runs the page in a small simulated world, moving time on by hand and reading the result from the
// text, the ring, the dialog and the saved amount. The constructor builds the objects and wires
// them in, Open shows the page with a callback that records payouts, and Seconds steps the world.
// The saved amount is state shared with the page, so a test that wants a starting value writes it
// before Open.
struct Online : PageWorld {
    GameOnline* widget = nullptr;
    engine::Button *icon = nullptr, *get = nullptr, *video = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::Image* ring = nullptr;
    engine::Text* text = nullptr;
    std::vector<int> paid;

    Online() {
        auto* root = Make("Online", nullptr);
        icon = MakeButton("Icon", root);
        ring = Make("Ring", root)->AddComponent<engine::Image>();
        text = Make("Amount", root)->AddComponent<engine::Text>();
        dialog = Make("Dialog", root);
        get = MakeButton("Get", dialog);
        video = MakeButton("Double", dialog);
        widget = root->AddComponent<GameOnline>();
        widget->_BUttonIcon = engine::Ref<engine::Button>(icon);
        widget->_CDImage = engine::Ref<engine::Image>(ring);
        widget->_rewardText = engine::Ref<engine::Text>(text);
        widget->_RewardDelog = engine::Ref<engine::GameObject>(dialog);
        widget->_ButtonGet = engine::Ref<engine::Button>(get);
        widget->_ButtonVideo = engine::Ref<engine::Button>(video);
        // The expected amounts below follow from these two settings: 10 gold for each full 60
        // seconds, so 20 after 120.
        widget->_AddReward = 10;
        widget->_AddTime = 60;
        root->SetActive(false);
    }
    void Open() {
        widget->Show([this](int gold, engine::Transform*) { paid.push_back(gold); });
    }
    // A step is 0.02 seconds. Adding 0.5 before the cut to int rounds to the nearest step, so 29.9
    // seconds gives 1495 steps even if the float division lands just under it.
    void Seconds(float s) { g.Step(int(s / 0.02f + 0.5f)); }
};

TEST(GameOnlineTest, TheAmountStepsUpAtTheEndOfEveryPeriod) {
    Online o;
    o.Open();
    o.Seconds(30);
    EXPECT_EQ(o.text->text, "0");
    EXPECT_NEAR(o.ring->fillAmount(), 0.5f, 0.02f);
    // 1500 and 1495 steps make 2995, five short of the 3000 in a period; the 10 steps after that
    // cross the boundary.
    o.Seconds(29.9f);
    EXPECT_EQ(o.text->text, "0");
    o.Seconds(0.2f);
    EXPECT_EQ(o.text->text, "10") << "10 after 60 seconds";
    EXPECT_LT(o.ring->fillAmount(), 0.05f) << "the ring starts over each period";
    EXPECT_EQ(engine::Prefs::GetInt(GameOnline::kGoldKey), 10);
    o.Seconds(60);
    EXPECT_EQ(o.text->text, "20");
    EXPECT_EQ(engine::Prefs::GetInt(GameOnline::kGoldKey), 20);
}

TEST(GameOnlineTest, ARunStartsFromTheAmountTheLastOneReached) {
    Online o;
    engine::Prefs::SetInt(GameOnline::kGoldKey, 30);
    o.Open();
    o.g.Step();
    EXPECT_EQ(o.text->text, "30") << "shown at once";
    o.Seconds(60.1f);
    EXPECT_EQ(o.text->text, "40");
    // Opening again in the same run (back from the shop) keeps the count going without
    // paying the periods already counted a second time.
    o.Seconds(30);
    o.Open();
    o.g.Step();
    EXPECT_EQ(o.text->text, "40");
    // The steps so far are 1, 3005, 1500, 1 and 1450, or 5957, still short of 6000; the next 60
    // cross it. Had reopening restarted the period, the amount would stay at 40.
    o.Seconds(29);
    EXPECT_EQ(o.text->text, "40");
    o.Seconds(1.2f);
    EXPECT_EQ(o.text->text, "50") << "the period under way when it reopened still counts";
}

TEST(GameOnlineTest, ClaimsPayTheAmountOrTwiceItAndStartOver) {
    struct Case {
        bool doubled;
        bool videoPays;
        // Empty when the claim fails, which also tells the checks below to expect the dialog still
        // open and the 30 still saved.
        std::vector<int> paid;
        const char* after;
    };
    for (const Case& c : {Case{false, true, {30}, "0"}, Case{true, true, {60}, "0"}, Case{true, false, {}, "30"}}) {
        Online o;
        engine::Prefs::SetInt(GameOnline::kGoldKey, 30);
        o.Open();
        o.g.Step();
        o.icon->Press();
        ASSERT_TRUE(o.dialog->activeSelf());
        if (c.doubled) {
            o.video->Press();
            if (c.videoPays) o.PayVideo();
            else o.CloseVideo();
        } else {
            o.get->Press();
        }
        o.g.Step();
        EXPECT_EQ(o.paid, c.paid);
        EXPECT_EQ(o.text->text, c.after);
        EXPECT_EQ(o.dialog->activeSelf(), c.paid.empty());
        EXPECT_EQ(engine::Prefs::GetInt(GameOnline::kGoldKey), c.paid.empty() ? 30 : 0);
        if (!c.paid.empty()) {
            // One step and 2950 more stay under the 3000 of a period; 55 more make 3006.
            o.Seconds(59);
            EXPECT_EQ(o.text->text, "0") << "the period restarts at the claim";
            o.Seconds(1.1f);
            EXPECT_EQ(o.text->text, "10");
        }
    }
}

TEST(GameOnlineTest, NothingToClaimOpensNoDialogAndATamperedAmountOwesNothing) {
    Online o;
    o.Open();
    o.icon->Press();
    EXPECT_FALSE(o.dialog->activeSelf());
    engine::Prefs::SetInt(GameOnline::kGoldKey, -500);
    Online tampered;
    tampered.Open();
    tampered.g.Step();
    EXPECT_EQ(tampered.text->text, "0");
    // An empty string means the settings are accepted; otherwise the text names the field at
    // fault.
    EXPECT_EQ(o.widget->CheckSettings(), "");
    o.widget->_AddTime = 0;
    EXPECT_NE(o.widget->CheckSettings().find("_AddTime"), std::string::npos);
}

}  // namespace
}  // namespace VantorGame::Rewards
