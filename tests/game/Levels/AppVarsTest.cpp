// The day stamp and the app-wide flags: how a stamp reads back (its 128-second rounding
// included), the daily win count with the quest nodes it queues, and the saved state.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestClock.h"
#include "World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Levels/SimpleQuest.h"
#include "game/Levels/AppVars.h"
#include "game/Utils/DayStamp.h"

using VantorGame::Levels::QuestNode;
using VantorGame::Levels::SimpleQuest;
using VantorGame::Levels::AppVars;
using VantorGame::Saving::SaveKind;
using VantorGame::Saving::SaveValue;
using VantorGame::Utils::DayStamp;

namespace {

// UTC+8 as an offset in seconds, 28800. That is 225 whole steps of 128 s and a day is 675 of them,
// so midnight in this zone falls exactly on a value a present-day stamp can hold.
constexpr int32_t kBeijing = 8 * 3600;

// Counts log entries equal to the whole line, so a longer message that merely includes the text
// does not add to the count.
int Count(const engine::LogCapture& log, const std::string& line) {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t == line;
    return n;
}
std::string Joined(const engine::LogCapture& log) {
    std::string all;
    for (const std::string& t : log.Texts()) all += t + "\n";
    return all;
}

struct LocalTime {
    int year, month, day, hour, minute, second;
};

// A stamp is a float count of seconds. Between 2^30 and 2^31, where present-day values lie, a
// float's 24 significant bits leave steps of 128 s, so a time moves to the nearest step, up to 64
// s away. 23:59:00 in Beijing is 60 s short of midnight, itself a step, and becomes midnight;
// 23:58:00 is 120 s short and becomes 23:57:52, still the 23rd.
TEST(DayStamp, StampsReadBackOnTheirDayExceptInTheLastMinuteBeforeMidnight) {
    struct Case {
        const char* what;
        int32_t zone;
        LocalTime at;
        std::array<int, 3> readsAs;  // year, month, day
        // Whether the stamp counts as today while the clock still stands at the moment it was
        // taken. It is false where rounding carried the stamp over midnight.
        bool today;
    } cases[] = {
        {"morning", kBeijing, {2026, 12, 23, 10, 0, 0}, {2026, 12, 23}, true},
        {"two minutes to midnight", kBeijing, {2026, 12, 23, 23, 58, 0}, {2026, 12, 23}, true},
        {"a minute to midnight rounds up to it", kBeijing, {2026, 12, 23, 23, 59, 0}, {2026, 12, 24}, false},
        {"in UTC too", 0, {2026, 12, 23, 23, 59, 30}, {2026, 12, 24}, false},
        {"just after midnight rounds back to it", 0, {2026, 12, 24, 0, 0, 30}, {2026, 12, 24}, true},
        {"new year's eve rolls the year", kBeijing, {2026, 12, 31, 23, 59, 10}, {2027, 1, 1}, false},
        {"west of UTC", -5 * 3600, {2026, 7, 1, 12, 0, 0}, {2026, 7, 1}, true},
    };
    for (const Case& c : cases) {
        // Each case needs its own clock because the zone is fixed when the clock is built.
        engine::testing::ScopedClock clock(c.zone);
        clock.SetLocal(c.at.year, c.at.month, c.at.day, c.at.hour, c.at.minute, c.at.second);
        const float stamp = DayStamp::Now();
        const auto back = DayStamp::ReadBack(stamp);
        EXPECT_EQ((std::array{back.year, back.month, back.day}), c.readsAs) << c.what;
        EXPECT_EQ(DayStamp::IsToday(stamp), c.today) << c.what;
        EXPECT_EQ(std::fmod(double(stamp), 128.0), 0.0) << c.what << ": present-day stamps are whole 128 s steps";
    }
}

// 08:00 on 2 January in UTC+8 is 00:00 UTC, exactly 86400 s after the epoch. Floats this small
// hold whole seconds and the .75 exactly, so equality is a fair check here, unlike for present-day
// times.
TEST(DayStamp, TheStampCountsFromTheLocalEpoch) {
    engine::testing::ScopedClock clock(kBeijing);
    clock.SetLocal(1970, 1, 2, 8, 0, 0);  // one day after the epoch, as seen from UTC+8
    EXPECT_EQ(DayStamp::Now(), 86400.0f);
    EXPECT_EQ(DayStamp::WholeSeconds(86400.75f), 86400);
    EXPECT_EQ(DayStamp::WholeSeconds(-0.5f), 0) << "towards zero";
}

// Zero and -1 are real times close to the 1970 epoch, while the others are no number or far
// outside the range of a 32-bit count. C++ leaves a plain cast of NaN or an infinity to an integer
// undefined, so the results below depend on explicit handling in WholeSeconds.
TEST(DayStamp, StampsThatAreNotTimesNeverReadAsToday) {
    engine::testing::ScopedClock clock(kBeijing);
    clock.SetLocal(2026, 12, 23, 10, 0, 0);
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -1.0f, std::nanf(""), inf, -inf, 3.0e38f, -3.0e38f})
        EXPECT_FALSE(DayStamp::IsToday(bad)) << bad;
    EXPECT_EQ(DayStamp::WholeSeconds(std::nanf("")), 0) << "NaN reads as the epoch";
    // Only the sign is checked for the infinities, so the exact limit they are brought to may
    // change without breaking this test.
    EXPECT_GT(DayStamp::WholeSeconds(inf), 0);
    EXPECT_LT(DayStamp::WholeSeconds(-inf), 0);
}

/// An app-wide flags object and the quest list, with the clock in one zone.
class DailyWins : public ::testing::Test {
protected:
    // The clock is set before the components are added, so whatever they read from it while
    // starting up is already the fixed morning of 23 December.
    DailyWins() : clock(kBeijing) {
        clock.SetLocal(2026, 12, 23, 10, 0, 0);
        auto* go = w.Create("AppVars");
        vars = go->AddComponent<AppVars>();
        quest = go->AddComponent<SimpleQuest>();
    }
    // Copies the references in list order, so comparing the result with an expected list checks
    // the order of the nodes as well as their presence.
    std::vector<std::string> Nodes() const {
        std::vector<std::string> refs;
        for (const QuestNode& n : quest->qnodes) refs.push_back(n.reference);
        return refs;
    }
    // Moves the clock and leaves it there, then returns the stamp for that moment. A test that
    // collects several stamps must set the clock again before it acts.
    static float StampAt(engine::testing::ScopedClock& c, LocalTime t) {
        c.SetLocal(t.year, t.month, t.day, t.hour, t.minute, t.second);
        return DayStamp::Now();
    }

    engine::testing::World w;
    engine::testing::ScopedClock clock;
    // Both pointers refer to components that live on an object of the world, so the fixture never
    // deletes them.
    AppVars* vars = nullptr;
    SimpleQuest* quest = nullptr;
};

// The exact references, in queue order, that the list holds after a day's first win. The second
// win keeps these two and appends the daily share, which gives the list below.
const std::vector<std::string> kFirstWin = {"幸运转盘", "每日签到"};
const std::vector<std::string> kSecondWin = {"幸运转盘", "每日签到", "每日分享"};

TEST_F(DailyWins, EachWinOfADayCountsAndTheFirstTwoQueueTheirOffers) {
    // A leftover node from an earlier day: the day's first win clears it.
    quest->AddQuestNode(QuestNode("每日分享"));
    // The steps run on one AppVars and build on each other: the second win is only a second
    // because the first left its stamp and count. Reordering them changes the expected values.
    struct Step {
        const char* what;
        LocalTime at;
        int32_t count;
        std::vector<std::string> nodes;
        // True where the win must write a new winLevelDay. Later wins on the same day leave the
        // stamp of the first one in place.
        bool restamped;
    } steps[] = {
        {"first win of a fresh install", {2026, 12, 23, 10, 0, 0}, 1, kFirstWin, true},
        {"second win adds the share", {2026, 12, 23, 12, 0, 0}, 2, kSecondWin, false},
        {"third win only counts", {2026, 12, 23, 20, 0, 0}, 3, kSecondWin, false},
        {"the next day, still running: a first win again", {2026, 12, 24, 9, 0, 0}, 1, kFirstWin, true},
        {"its second", {2026, 12, 24, 9, 30, 0}, 2, kSecondWin, false},
        {"a week later", {2026, 12, 31, 9, 0, 0}, 1, kFirstWin, true},
    };
    for (const Step& s : steps) {
        // Taken before the win, because a step that must not restamp is checked against the old
        // value.
        const float before = vars->winLevelDay;
        const float now = StampAt(clock, s.at);
        vars->CheckOrSetWinLevelDay();
        EXPECT_EQ(vars->WinLevelDayCount(), s.count) << s.what;
        EXPECT_EQ(Nodes(), s.nodes) << s.what;
        EXPECT_EQ(vars->winLevelDay, s.restamped ? now : before) << s.what;
    }
    // The first message appears once for each of the six steps. The second belongs to a day's
    // second win, and the table has two of those: 23 December at 12:00 and 24 December at 09:30.
    EXPECT_EQ(Count(w.log(), "当天胜利！"), 6);
    EXPECT_EQ(Count(w.log(), "激活每日分享任务！"), 2);
}

// Follows the rounding through the win count. The win at 23:59:00 is stored as midnight of the
// 24th, so half a minute later the stamp is not from the current day and the count starts at 1
// again instead of reaching 2.
TEST_F(DailyWins, AWinInTheLastMinuteBeforeMidnightStampsTheNextDay) {
    StampAt(clock, {2026, 12, 23, 23, 59, 0});
    vars->CheckOrSetWinLevelDay();
    EXPECT_EQ(vars->WinLevelDayCount(), 1);
    // Still the 23rd on the clock, but the stamp reads as the 24th: this win starts a day.
    StampAt(clock, {2026, 12, 23, 23, 59, 30});
    // Emptied so that finding the two first-win nodes afterwards proves this win queued them,
    // rather than the win half a minute earlier.
    quest->ClearQuestNodes();
    vars->CheckOrSetWinLevelDay();
    EXPECT_EQ(vars->WinLevelDayCount(), 1);
    EXPECT_EQ(Nodes(), kFirstWin);
    // On the 24th the stamp is today's: this is the day's second win.
    StampAt(clock, {2026, 12, 24, 0, 30, 0});
    vars->CheckOrSetWinLevelDay();
    // The win at 23:59:30 rounded to the same midnight, so on the 24th the stamp is from today and
    // this win brings the count from 1 to 2.
    EXPECT_EQ(vars->WinLevelDayCount(), 2);
    EXPECT_EQ(Nodes(), kSecondWin);
}

// The stamps are made first because StampAt moves the clock; each case then puts it back to 10:00
// on the 23rd before restoring. The saved stamp decides the count: from today it is kept, from
// another day or unreadable it becomes 0, and -1 means no win was ever stamped.
TEST_F(DailyWins, ARestoreKeepsTodaysCountDropsAnEarlierDaysAndStampsANeverStampedOne) {
    const float yesterday = StampAt(clock, {2026, 12, 22, 18, 0, 0});
    const float earlyToday = StampAt(clock, {2026, 12, 23, 7, 0, 0});
    // 23:59:30 on the 22nd is 30 s short of midnight and rounds to the start of the 23rd, so the
    // restore takes it as today and keeps the count of 1.
    const float lateMinute = StampAt(clock, {2026, 12, 22, 23, 59, 30});  // reads as the 23rd
    struct Case {
        const char* what;
        float savedDay;
        int32_t savedCount;
        int32_t count;
        bool stampedNow;
    } cases[] = {
        {"today", earlyToday, 2, 2, false},
        {"yesterday: count from zero, stamp kept", yesterday, 3, 0, false},
        {"never stamped: stamped now, count kept", -1, 2, 2, true},
        {"yesterday's last minute reads as today", lateMinute, 1, 1, false},
        {"tampered stamp", std::nanf(""), 4, 0, false},
    };
    for (const Case& c : cases) {
        const float now = StampAt(clock, {2026, 12, 23, 10, 0, 0});
        // Starting from a captured state keeps the entries this test does not care about present
        // and of the right kind, since a missing flag is reported as an error.
        SaveValue state = vars->CaptureState();
        state.Set("winLevelDay", c.savedDay);
        state.Set("winLevelDayCount", c.savedCount);
        state.Set("hasShowSignIn", true);
        vars->RestoreState(state);
        EXPECT_EQ(vars->WinLevelDayCount(), c.count) << c.what;
        const float expected = c.stampedNow ? now : c.savedDay;
        // NaN is unequal even to itself, so the stamp cannot be compared in the NaN case. Only the
        // count and the flag are checked there.
        if (!std::isnan(expected)) {
            EXPECT_EQ(vars->winLevelDay, expected) << c.what;
        }
        EXPECT_TRUE(vars->hasShowSignIn) << c.what;
        // Reset so that the next case finds it true only if its own restore set it.
        vars->hasShowSignIn = false;
    }
}

// Seven entries are five flags, the stamp and the count. A new saved field must be added to the
// number here and to one of the kind checks.
TEST_F(DailyWins, TheSavedStateHoldsSevenTypedEntriesAndRoundTrips) {
    vars->hasShowLottery = true;
    vars->hasFlopBox = true;
    // Gives the stamp and count real values. The copy restores them on the same clock day, which
    // is why the count of 1 survives; on a later day it would come back as 0 and the states would
    // differ.
    vars->CheckOrSetWinLevelDay();
    const SaveValue state = vars->CaptureState();
    ASSERT_TRUE(state.Is(SaveKind::Map));
    EXPECT_EQ(state.MapEntries().size(), 7u);
    for (const char* key : {"hasShowSignIn", "hasShowLottery", "hasFreeBox", "hasFlopBox", "hasOnlineUI"})
        EXPECT_TRUE(state.Find(key) && state.Find(key)->Is(SaveKind::Bool)) << key;
    EXPECT_TRUE(state.Find("winLevelDay")->Is(SaveKind::Float));
    EXPECT_TRUE(state.Find("winLevelDayCount")->Is(SaveKind::Int));

    // No step runs between adding this second AppVars and using it. The instance test at the end
    // of these tests shows that a later copy is gone after a step, so a step here would leave the
    // pointer dangling.
    auto* other = w.Create("Other")->AddComponent<AppVars>();
    other->RestoreState(state);
    EXPECT_EQ(other->CaptureState(), state);
}

// The flag is set and one win is counted first, so that an entry overwritten in error would show.
// Both altered maps carry the stamp just made, so a count other than 1 cannot be put down to a
// change of day.
TEST_F(DailyWins, ABrokenSavedStateNamesTheEntryAndKeepsWhatItCannotRead) {
    vars->hasShowSignIn = true;
    vars->CheckOrSetWinLevelDay();
    const SaveValue good = vars->CaptureState();
    struct Case {
        const char* what;
        SaveValue state;
        const char* error;
    } cases[] = {
        {"not a map", SaveValue::List(), "not a map"},
        {"count as text", [&] { SaveValue s = good; s.Set("winLevelDayCount", "seven"); return s; }(),
         "\"winLevelDayCount\""},
        {"flag missing", [&] { SaveValue s = SaveValue::Map(); s.Set("winLevelDay", good.Find("winLevelDay")->GetFloat().value());
             return s; }(), "\"hasShowSignIn\" is missing"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the expected message must come from this restore and not from
        // the one before.
        w.log().Clear();
        vars->RestoreState(c.state);
        EXPECT_TRUE(vars->hasShowSignIn) << c.what;
        EXPECT_EQ(vars->WinLevelDayCount(), 1) << c.what;
        EXPECT_TRUE(w.log().Contains(c.error)) << c.what << "\n" << Joined(w.log());
        EXPECT_TRUE(w.log().Contains("AppVars")) << c.what;
    }
}

TEST_F(DailyWins, WithNoQuestListTheWinsStillCount) {
    engine::Destroy(quest);
    // Lets the destruction take effect before the wins, so AppVars really finds no quest list.
    w.Step();
    vars->CheckOrSetWinLevelDay();
    vars->CheckOrSetWinLevelDay();
    EXPECT_EQ(vars->WinLevelDayCount(), 2);
    EXPECT_TRUE(w.log().Contains("no SimpleQuest"));
}

// The first object starts as a child of the holder, so a null parent afterwards shows that AppVars
// moved it to the root by itself.
TEST(AppVarsInstance, TheFirstStaysInChargeAsAPersistentRootAndLaterCopiesGo) {
    engine::testing::World w;
    auto* holder = w.Create("Holder");
    auto* first = w.Create("AppVars", holder);
    auto* vars = first->AddComponent<AppVars>();
    EXPECT_EQ(AppVars::Instance(), vars);
    EXPECT_EQ(first->transform()->parent(), nullptr) << "detached to the root";
    auto* second = w.Create("AppVars copy");
    second->AddComponent<AppVars>();
    // The copy is expected to be gone only after a step. The object, not just its component, must
    // disappear, hence the lookup by name below.
    w.Step();
    EXPECT_EQ(AppVars::Instance(), vars);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(first));
    EXPECT_EQ(w->Find("AppVars copy"), nullptr);
}

}  // namespace
