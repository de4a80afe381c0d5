// The seven-day sign-in on its shipped page: login days counted by calendar day, one
// claim per day (doubled after a video), the cells' looks, and the page staying on day 7.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Rewards/Day7.h"
#include "game/Utils/DayStamp.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "tests/game/UI/ShippedHud.h"

using namespace VantorGame;
using Rewards::Day7;

namespace {

// The defaulted comparison lets whole payout histories be compared as vectors, which checks order
// and count as well as the amounts.
struct Paid {
    int32_t propId, gold;
    bool operator==(const Paid&) const = default;
};

// Sets up the shipped page with a recording ads provider, so that a test decides when a video ends
// and how.
class SignIn : public ::testing::Test {
protected:
    // The clock's zone offset is in seconds: 8 * 3600 is UTC+8, the zone the dates in these tests
    // are meant in.
    SignIn() : clock(8 * 3600) {
        // The provider is handed over to Services, so a plain pointer is kept first to steer it
        // later. It stays usable only as long as Services holds the provider.
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        hud->AddSubsystem<engine::ServicesSystem>();
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        page = hud.Spawn("prefabs/ui/SignIn")->GetComponent<Day7>();
        hud.Step();
    }
    ~SignIn() override {
        // The pending video is static state that outlives the fixture. It is cleared here and in
        // the constructor, so a video left open by one test cannot pay out in the next.
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }
    // Showing the page is also what counts a login day, so tests set the clock before calling
    // this.
    void Open() {
        page->Show([this](int32_t id, int32_t gold, engine::Transform* cell) {
            paid.push_back({id, gold});
            EXPECT_NE(cell, nullptr);
        });
        hud.Step();
    }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }
    /// Which of get, doubled and close show.
    std::array<bool, 3> Buttons() const {
        return {Shown(page->_ButtonGet), Shown(page->_ButtonDouble), Shown(page->_ButtonClose)};
    }
    // Indices run from 0 for day 1 to 6 for day 7. The seventh cell is not among the content's
    // children and has its own reference.
    engine::GameObject* Cell(int i) const {
        return i < 6 ? page->ContentObject->transform()->GetChild(i)->gameObject() : page->Day7Object.Get();
    }
    std::shared_ptr<engine::Sprite> Look(int i) const { return Cell(i)->GetComponent<engine::Image>()->sprite; }
    // The marker is the image on the cell's first child, while Look reads the image on the cell
    // itself. A change in the prefab's child order would break this lookup.
    std::shared_ptr<engine::Sprite> Marker(int i) const {
        return Cell(i)->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite;
    }
    // The fallback of -99 is a value no test expects, so a count that was never written cannot
    // pass for a real one.
    int Stored() const { return engine::Prefs::GetInt(Day7::kLoginDays, -99); }

    // Members are built in this order and destroyed in reverse, so the data folder and the clock
    // are in place before the HUD exists and outlast it.
    engine::testing::ScopedDataDir data;
    engine::testing::ScopedClock clock;
    hudtest::ShippedHud hud;
    engine::RecordingAdsProvider* ads = nullptr;
    Day7* page = nullptr;
    std::vector<Paid> paid;
};

// While a reward is waiting the page offers no close button; it appears in place of the other two
// once the claim is made.
constexpr std::array<bool, 3> kClaimable{true, true, false};
constexpr std::array<bool, 3> kClaimed{false, false, true};

TEST_F(SignIn, LoginDaysCountCalendarDaysAndEachDayPaysOnce) {
    // The rows build on each other: preferences, page and payout list carry over from one to the
    // next, so their order matters.
    struct Step {
        const char* what;
        int day, hour;  // December 2026, UTC+8
        bool claim;
        // The stored count and the day shown are separate values. They agree here because the
        // count stays below 8.
        int stored, shown;
        std::array<bool, 3> buttons;  // after the step
        std::vector<Paid> paid;       // all paid so far
    } steps[] = {
        {"first opening ever", 1, 10, false, 1, 1, kClaimable, {}},
        {"again the same day", 1, 18, false, 1, 1, kClaimable, {}},
        {"claim day 1", 1, 18, true, 1, 1, kClaimed, {{-1, 100}}},
        {"reopened after the claim", 1, 23, false, 1, 1, kClaimed, {{-1, 100}}},
        {"the next day", 2, 9, false, 2, 2, kClaimable, {{-1, 100}}},
        {"a skipped day is not counted", 5, 9, true, 3, 3, kClaimed, {{-1, 100}, {16, 0}}},
    };
    for (const Step& s : steps) {
        clock.SetLocal(2026, 12, s.day, s.hour, 0, 0);
        Open();
        if (s.claim) page->_ButtonGet->Press();
        EXPECT_EQ(Stored(), s.stored) << s.what;
        EXPECT_EQ(page->loginDays, s.shown) << s.what;
        EXPECT_EQ(Buttons(), s.buttons) << s.what;
        EXPECT_EQ(paid, s.paid) << s.what;
    }
    // A second claim the same day (a quick double tap reaching the handler) pays nothing.
    page->Claim();
    EXPECT_EQ(paid.size(), 2u);
}

TEST_F(SignIn, TheCellsShowPastDaysOpenAndTodaysMarker) {
    // Days 1 and 2 are opened without claiming. Their cells still show the open look afterwards,
    // so that look means the day is past, not that it was paid.
    for (int day : {1, 2, 3}) {
        clock.SetLocal(2026, 12, day, 12, 0, 0);
        Open();
    }
    page->Claim();
    EXPECT_EQ(Look(0), page->_OpenSprite);
    EXPECT_EQ(Look(1), page->_OpenSprite);
    EXPECT_EQ(Look(2), page->_OpenSprite) << "claimed today";
    EXPECT_EQ(Look(3), page->_RewardTypes[3]._Sprite);
    EXPECT_EQ(Look(6), page->_RewardTypes[6]._Sprite);
    // On the third login day the marker belongs to index 2, one less than the day, and the other
    // six carry the default sprite.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Marker(i), i == 2 ? page->_TodaySprite : page->_DefaultSprite) << i;
    Open();
    EXPECT_EQ(Look(2), page->_OpenSprite) << "reopened the same day, still claimed";
    EXPECT_EQ(Buttons(), kClaimed);
}

TEST_F(SignIn, FromTheEighthDayThePageStaysOnDaySevenAndPaysItAgainEachDay) {
    for (int day = 1; day <= 8; ++day) {
        clock.SetLocal(2026, 12, day, 12, 0, 0);
        Open();
        page->Claim();
    }
    EXPECT_EQ(Stored(), 8);
    // The stored count goes on to 8 while the day shown is held at 7, which keeps the reward index
    // within the seven entries.
    EXPECT_EQ(page->loginDays, 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Look(i), page->_OpenSprite) << i;
    EXPECT_EQ(Marker(6), page->_TodaySprite);
    ASSERT_EQ(paid.size(), 8u);
    EXPECT_EQ(paid[6], (Paid{19, 1000}));
    EXPECT_EQ(paid[7], (Paid{19, 1000})) << "day 7's reward once more on day 8";
    clock.SetLocal(2026, 12, 9, 12, 0, 0);
    Open();
    EXPECT_EQ(Buttons(), kClaimable);
    // With a new claim waiting on day 9, the last cell goes back from the open look to its reward
    // picture.
    EXPECT_EQ(Look(6), page->_RewardTypes[6]._Sprite);
}

TEST_F(SignIn, ADoubledClaimPaysTwiceTheGoldOnlyAfterItsVideo) {
    // Sets day 1's reward by hand, so the expected result does not hang on the prefab: gold 50
    // doubles to 100, and the prop id 4 is passed on as it is.
    page->_RewardTypes[0]._Gold = 50;
    page->_RewardTypes[0]._PropID = 4;
    clock.SetLocal(2026, 12, 1, 12, 0, 0);
    Open();
    page->_ButtonDouble->Press();
    ads->CloseRewarded();
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(Buttons(), kClaimable) << "a video closed early changes nothing";
    page->_ButtonDouble->Press();
    ads->FinishRewarded();
    EXPECT_EQ(paid, (std::vector<Paid>{{4, 100}}));
    EXPECT_EQ(Buttons(), kClaimed);
}

// Writes broken values straight into the preferences and checks that opening still leads to a day
// from 1 to 7.
TEST_F(SignIn, TamperedPreferencesStillShowADay) {
    struct Case {
        const char* what;
        int loginDays;
        float saveToday;
        int shown;
    } cases[] = {
        {"negative count, counted today", -5, -1, 1},
        {"negative count, a new day", -5, 0, 1},
        {"huge count", 1 << 30, 0, 7},
        {"stamp not a number", 2, std::nanf(""), 3},
    };
    clock.SetLocal(2026, 12, 1, 12, 0, 0);
    for (const Case& c : cases) {
        engine::Prefs::SetInt(Day7::kLoginDays, c.loginDays);
        // Here -1 is a marker of the table, not a stored value: it is replaced by today's stamp,
        // so the opening is not counted as a new day. A stamp of 0 is passed through and stands
        // for another day.
        engine::Prefs::SetFloat(Day7::kSaveToday, c.saveToday == -1 ? Utils::DayStamp::Now() : c.saveToday);
        Open();
        EXPECT_EQ(page->loginDays, c.shown) << c.what;
    }
}

TEST_F(SignIn, ClosingHidesThePageAndTellsTheCaller) {
    clock.SetLocal(2026, 12, 1, 12, 0, 0);
    int closed = 0;
    // No reward callback is given, so the claim below also shows that the page can do without one.
    page->Show(nullptr, [&] { ++closed; });
    page->Claim();
    page->_ButtonClose->Press();
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
}

}  // namespace
