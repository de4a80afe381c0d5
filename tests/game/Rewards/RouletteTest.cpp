// The lucky wheel over whole days: what each opening offers, eight spins winning eight
// different sectors, the forced spins, the day turning, and the angle read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RewardPages.h"
#include "engine/platform/Prefs.h"
#include "game/Rewards/Roulette.h"

namespace VantorGame::Rewards {
namespace {

using testing::LocalInstant;
using testing::PageWorld;

// Drives the wheel page through its buttons, then checks what was won, which buttons show and what
// was saved. The fixture builds the page with eight marker children and distinct rewards, so a
// received value can be traced back to a sector. Show has to be called before a spin, since it
// hands over the reward and close callbacks and is where a new day is noticed. A press starts a
// spin, or asks for a video whose payout starts one, and Spin then steps the world until IsStar
// drops. The seed and the fixed clock make a run repeatable.
struct Wheel : PageWorld {
    Roulette* page = nullptr;
    engine::GameObject* wheel = nullptr;
    engine::Button *luck = nullptr, *close = nullptr, *tomorrow = nullptr, *video = nullptr;
    std::vector<int> won;        // rewards received, in order
    std::vector<engine::Transform*> markers;
    int closed = 0;

    explicit Wheel(uint64_t seed = 1, double now = LocalInstant(2026, 12, 24)) : PageWorld(seed, now) {
        auto* root = Make("Roulette", nullptr);
        wheel = Make("Wheel", root);
        // Markers come first so that child i belongs to sector i, which MarkerShown relies on; the
        // label takes index 8.
        for (int i = 0; i < 8; ++i) Make("Marker " + std::to_string(i), wheel)->AddComponent<engine::Image>();
        Make("Label", wheel);  // the wheel may carry more than its markers
        luck = MakeButton("Luck", root);
        close = MakeButton("Close", root);
        tomorrow = MakeButton("Tomorrow", root);
        video = MakeButton("Video", root);
        page = root->AddComponent<Roulette>();
        page->_PanBg = engine::Ref<engine::Transform>(wheel->transform());
        page->_ButtonLuck = engine::Ref<engine::Button>(luck);
        page->_ButtonClose = engine::Ref<engine::Button>(close);
        page->_ButtonTomorrow = engine::Ref<engine::Button>(tomorrow);
        page->_ButtonVideo = engine::Ref<engine::Button>(video);
        // Distinct multiples of 100 let Sector turn a reward back into its index: 400 / 100 - 1 is
        // sector 3.
        page->_RewardData = {100, 200, 300, 400, 500, 600, 700, 800};
        root->SetActive(false);
    }
    void Open() {
        page->Show(
            [this](int value, engine::Transform* marker) {
                won.push_back(value);
                markers.push_back(marker);
            },
            [this] { ++closed; });
    }
    /// Which buttons show: luck, close, video, tomorrow.
    std::string Offer() const {
        std::string s;
        if (luck->gameObject()->activeSelf()) s += "luck ";
        if (close->gameObject()->activeSelf()) s += "close ";
        if (video->gameObject()->activeSelf()) s += "video ";
        if (tomorrow->gameObject()->activeSelf()) s += "tomorrow ";
        return s;
    }
    /// Runs the wheel until it stops; false when it never does.
    bool Spin() {
        // The cap of 400 steps keeps a wheel that never stops from hanging the test run.
        for (int i = 0; i < 400 && page->IsStar; ++i) g.Step();
        return !page->IsStar;
    }
    int Sector(int spin) const { return won[size_t(spin)] / 100 - 1; }
    bool MarkerShown(int i) const { return wheel->transform()->GetChild(i)->gameObject()->activeSelf(); }
};

TEST(RouletteTest, ADayOffersTheFreeSpinThenVideosUntilEverySectorIsWonOnce) {
    for (uint64_t seed : {1u, 2u, 7u, 42u, 1234u}) {
        Wheel w(seed);
        w.Open();
        EXPECT_EQ(w.Offer(), "luck ") << "a new day shows only the free spin (seed " << seed << ")";
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(w.MarkerShown(i));
        w.luck->Press();
        EXPECT_EQ(w.Offer(), "") << "no button while the wheel turns";
        ASSERT_TRUE(w.Spin());
        ASSERT_EQ(w.won.size(), 1u);
        const int first = w.Sector(0);
        EXPECT_TRUE(w.MarkerShown(first));
        EXPECT_EQ(w.markers[0], w.wheel->transform()->GetChild(first)) << "the won sector's marker goes with the reward";
        EXPECT_EQ(engine::Prefs::GetInt(Roulette::LuckKey(first)), 1);
        EXPECT_TRUE(w.page->InitTodays());
        EXPECT_EQ(w.Offer(), "close video ");

        for (int spin = 1; spin < 8; ++spin) {
            w.video->Press();
            EXPECT_EQ(w.Offer(), "close video ") << "nothing moves before the video paid out";
            w.PayVideo();
            ASSERT_TRUE(w.Spin());
        }
        ASSERT_EQ(w.won.size(), 8u);
        std::set<int> sectors;
        for (int spin = 0; spin < 8; ++spin) sectors.insert(w.Sector(spin));
        EXPECT_EQ(sectors.size(), 8u) << "every sector exactly once (seed " << seed << ")";
        EXPECT_EQ(w.Offer(), "tomorrow ");
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(w.MarkerShown(i));

        w.tomorrow->Press();
        EXPECT_EQ(w.closed, 1);
        EXPECT_FALSE(w.page->gameObject()->activeSelf());
        w.Open();
        EXPECT_EQ(w.Offer(), "tomorrow ") << "reopening the same day";
        // Invoke reaches the handler though the button is hidden, so the refusal must come from
        // the page itself.
        w.video->onClick.Invoke();  // even a stray paid spin turns nothing
        w.PayVideo();
        EXPECT_FALSE(w.page->IsStar);
        EXPECT_EQ(w.won.size(), 8u);
        EXPECT_EQ(w.Offer(), "tomorrow ");

        // Noon moves to noon of the next day. Calling Show is enough for the reset, though the
        // page is still open from the reopening above.
        w.clock->Advance(24 * 3600);
        w.Open();
        EXPECT_EQ(w.Offer(), "luck ") << "the next day starts over";
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(w.MarkerShown(i));
            EXPECT_EQ(engine::Prefs::GetInt(Roulette::LuckKey(i)), 0);
        }
    }
}

TEST(RouletteTest, TheSpinThatLandsIsTheOneChosenAndTheRewardIsItsSectors) {
    // The wheel is set on the target and turned back onto it: the angle read at the stop
    // gives the chosen sector on every spin.
    for (uint64_t seed : {3u, 5u, 99u}) {
        Wheel w(seed);
        w.Open();
        w.luck->Press();
        // The target is already settled at the press, so it can be read before the wheel stops and
        // compared with the index worked out from the angle.
        const int target = w.page->Target();
        ASSERT_TRUE(w.Spin());
        EXPECT_EQ(w.page->_rewardIndex, target);
        EXPECT_EQ(w.won[0], w.page->_RewardData[size_t(target)]);
        // For target 2 this is 90 + 360 - 7.2 = 442.8, or 82.8 after the remainder, which still
        // reads as sector 2 since that reaches from 67.5 to 112.5.
        EXPECT_NEAR(w.page->AngleZ, std::fmod(target * 45.0f + 360 - 7.2f, 360.0f), 0.05f)
            << "five turns less one step's 7.2 degrees";
    }
}

TEST(RouletteTest, AForcedSpinNumberLandsOnItsSectorAndNoOtherSpinDoes) {
    struct Case {
        // Spin numbers counted from 0, the free spin; each is also the sector that spin has to
        // win.
        std::vector<int32_t> luck;
    };
    for (const Case& c : {Case{{3}}, Case{{0}}, Case{{7}}, Case{{1, 6}}}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            Wheel w(seed);
            w.page->CustomLuck = c.luck;
            w.Open();
            w.luck->Press();
            ASSERT_TRUE(w.Spin());
            for (int spin = 1; spin < 8; ++spin) {
                w.video->Press();
                w.PayVideo();
                ASSERT_TRUE(w.Spin());
            }
            ASSERT_EQ(w.won.size(), 8u);
            for (int spin = 0; spin < 8; ++spin) {
                const bool forced = std::count(c.luck.begin(), c.luck.end(), spin) > 0;
                const bool forcedSector = std::count(c.luck.begin(), c.luck.end(), w.Sector(spin)) > 0;
                // With {1, 6}, spin 1 must win sector 1 and spin 6 sector 6. No sector comes up
                // twice in a day, so another spin taking either would leave nothing for the forced
                // one.
                if (forced) EXPECT_EQ(w.Sector(spin), spin) << "spin " << spin << " seed " << seed;
                else EXPECT_FALSE(forcedSector) << "spin " << spin << " drew a forced sector, seed " << seed;
            }
        }
    }
}

TEST(RouletteTest, ANewDayClearsYesterdaysSectorsAndCannotBeClosedBeforeItsFreeSpin) {
    // 22:00 local on the 23rd is 14:00 UTC, and the midnight used below is 16:00 UTC, still the
    // 23rd. Only the local date changes, after just two hours, so neither the UTC date nor 24
    // elapsed hours would trigger the reset.
    Wheel w(1, LocalInstant(2026, 12, 23, 22));
    w.Open();
    w.luck->Press();
    ASSERT_TRUE(w.Spin());
    // Sectors 2 and 5 are marked as won directly, so the reset has more than the spun sector to
    // clear.
    engine::Prefs::SetInt(Roulette::LuckKey(2), 1);
    engine::Prefs::SetInt(Roulette::LuckKey(5), 1);
    EXPECT_TRUE(w.page->GetRouleOnce());
    w.clock->Set(LocalInstant(2026, 12, 24, 0));  // past local midnight
    w.Open();
    EXPECT_EQ(w.Offer(), "luck ");
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(w.MarkerShown(i)) << i;
    EXPECT_FALSE(w.page->GetRouleOnce());
    w.close->Press();
    EXPECT_EQ(w.closed, 0) << "no way out but the free spin";
}

TEST(RouletteTest, CloseAndASecondPressDuringASpinDoNothing) {
    Wheel w;
    w.Open();
    w.luck->Press();
    w.g.Step(10);
    // The buttons are hidden; their handlers must hold even when reached another way.
    w.close->onClick.Invoke();
    w.luck->onClick.Invoke();
    EXPECT_EQ(w.closed, 0);
    EXPECT_TRUE(w.page->gameObject()->activeSelf());
    ASSERT_TRUE(w.Spin());
    EXPECT_EQ(w.won.size(), 1u) << "one spin for two presses";
    // The same button works once the wheel has stopped, so the refusal above is tied to the spin.
    w.close->Press();
    EXPECT_EQ(w.closed, 1);
    EXPECT_FALSE(w.page->gameObject()->activeSelf());
}

TEST(RouletteTest, AVideoThatDoesNotPayOutLeavesThePageAsItWas) {
    Wheel w;
    w.Open();
    w.luck->Press();
    ASSERT_TRUE(w.Spin());
    w.video->Press();
    w.CloseVideo();
    w.g.Step(5);
    EXPECT_FALSE(w.page->IsStar);
    EXPECT_EQ(w.won.size(), 1u);
    EXPECT_EQ(w.Offer(), "close video ");
}

TEST(RouletteTest, TheFinalAngleReadsAsTheSectorUnderThePointer) {
    struct Case {
        float angle;
        int32_t sector;
    };
    // Sector n spans 45 degrees around 45n, and from 1 to 6 the upper edge belongs to it: 67.5 is
    // 1 and 67.6 is 2. The edge between 7 and 0, 337.5, goes to 0. Angles outside one turn count
    // too: -200 reads like 160, sector 4, and 400 like 40, sector 1.
    const Case cases[] = {{352.8f, 0}, {0, 0}, {22.4f, 0},  {-22.5f, 0}, {47, 1},     {67.5f, 1}, {67.6f, 2},
                          {112.5f, 2}, {157.5f, 3}, {180, 4}, {247.5f, 5}, {292.5f, 6}, {300, 7},  {337.4f, 7}, {337.5f, 0},
                          {337.6f, 0}, {-30, 7},    {-200, 4}, {-337.5f, 1}, {-340, 0}, {365, 0}, {400, 1}};
    for (const Case& c : cases) {
        Wheel w;
        // The index starts at 5, so an expected 0 or 1 cannot come from a value left untouched.
        w.page->_rewardIndex = 5;
        w.page->AngleZ = c.angle;
        w.page->UpdateAngle();
        EXPECT_EQ(w.page->_rewardIndex, c.sector) << c.angle;
    }
    Wheel w;
    // Two different starting values show that the index is left alone rather than set to some
    // fixed sector.
    for (int32_t before : {2, 6}) {
        w.page->_rewardIndex = before;
        w.page->AngleZ = 22.5f;
        w.page->UpdateAngle();
        EXPECT_EQ(w.page->_rewardIndex, before) << "exactly 22.5 keeps the previous sector";
    }
}

}  // namespace
}  // namespace VantorGame::Rewards
