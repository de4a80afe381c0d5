#pragma once
// The app-wide flags: which reward pages the player has met, and how many levels were won
// on the current day. One instance lives for the whole run (later copies remove
// themselves) and is saved with the save file. The day's first counted win queues the
// roulette and the sign-in for the interface, the second the share offer.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/Saving/ISaveable.h"
#include "game/Utils/DayStamp.h"

namespace VantorGame::Levels {

class AppVars : public engine::Component, public Saving::ISaveable {
public:
    /// The seven-day sign-in page has been shown at least once (the main page's button).
    bool hasShowSignIn = false;
    /// The roulette has been shown at least once (the main page's button).
    bool hasShowLottery = false;
    bool hasFreeBox = false;
    bool hasFlopBox = false;
    bool hasOnlineUI = false;
    /// Day stamp of the day whose wins are counted; -1 before the first stamp.
    float winLevelDay = -1;
    /// Levels won on that day.
    int32_t winLevelDayCount = 0;

    ~AppVars() override;
    /// The live instance, or null.
    static AppVars* Instance();

    void Reflect(engine::Reflector& r) override;
    /// The first instance claims the slot, becomes a root object and survives scene
    /// loads; a later copy destroys its object.
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    int32_t WinLevelDayCount() const { return winLevelDayCount; }

    /// Whether the counted day is today; a never-stamped day is stamped now first.
    bool IsWinLevelDayToday();
    /// Stamps the counted day with the current local time.
    void UpdateWinLevelDate();
    /// The local time of a whole-second stamp.
    static engine::LocalDateTime ConvertLongToDateTime(int64_t timeStamp);
    /// Counts one won level (the level-win sequence calls it once per win). The first win
    /// of a day replaces the scene's quest nodes with the roulette and the sign-in and
    /// stamps the day; the second adds the share node; later wins only count.
    void CheckOrSetWinLevelDay();

    /// The seven flags and counters, always all present.
    Saving::SaveValue CaptureState() override;
    /// Reads the seven entries (a missing or mistyped one is logged and keeps its value),
    /// then starts the count afresh when the counted day is not today.
    void RestoreState(const Saving::SaveValue& state) override;
};

}  // namespace VantorGame::Levels
