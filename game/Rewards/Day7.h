#pragma once
// The seven-day sign-in page: seven reward cells, one per login day. Each calendar day on
// which the page opens counts one more login day (the page shows at most day 7); the
// current day's cell can be claimed once per calendar day, plainly or doubled after a
// rewarded video. The page only hands the reward to its caller, which grants it. Its
// progress is kept in the preferences "loginDays", "saveToday" and "lastDay".
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Transform;
}  // namespace engine

namespace VantorGame::Rewards {

/// One day's reward.
struct RewardType {
    /// Stock index of a shop skin to grant; negative for none.
    int32_t _PropID = -1;
    /// Gold to grant; 0 for none.
    int32_t _Gold = 0;
    /// The cell's look while unclaimed.
    std::shared_ptr<engine::Sprite> _Sprite;
    void Reflect(engine::Reflector& r) {
        r.Field("_PropID", _PropID);
        r.Field("_Gold", _Gold);
        r.Field("_Sprite", _Sprite);
    }
};

class Day7 : public engine::Component {
public:
    /// Preference keys.
    static constexpr const char* kLoginDays = "loginDays";
    static constexpr const char* kSaveToday = "saveToday";
    static constexpr const char* kLastDay = "lastDay";
    static constexpr int32_t kDays = 7;

    /// (skin index, gold, the claimed cell: where the reward effect starts).
    using RewardAction = std::function<void(int32_t, int32_t, engine::Transform*)>;

    engine::Ref<engine::Button> _ButtonGet;
    engine::Ref<engine::Button> _ButtonDouble;
    /// Parent of the cells of days 1 to 6, one child per day in order.
    engine::Ref<engine::GameObject> ContentObject;
    /// The cell of day 7.
    engine::Ref<engine::GameObject> Day7Object;
    engine::Ref<engine::Button> _ButtonClose;
    /// A claimed cell.
    std::shared_ptr<engine::Sprite> _OpenSprite;
    /// A past day-7 cell.
    std::shared_ptr<engine::Sprite> _7OpenSprite;
    /// The marker of a cell that is not the current login day.
    std::shared_ptr<engine::Sprite> _DefaultSprite;
    /// The marker of the current login day.
    std::shared_ptr<engine::Sprite> _TodaySprite;
    engine::Ref<engine::RawImage> _RawImage;
    /// Day 1 first.
    std::vector<RewardType> _RewardTypes;
    /// The cells' images, filled when the page opens.
    std::vector<engine::Ref<engine::Image>> _images;
    /// The login day shown, 1 to 7.
    int32_t loginDays = 0;

    Day7();
    ~Day7() override;
    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// Opens the page: counts today as a login day when it is a new calendar day, lays
    /// out the cells and the buttons, and wires the buttons to this showing's actions.
    void Show(RewardAction _action, std::function<void()> _close = {});
    /// Whether today's reward was claimed; also sets the buttons to match (claimed: only
    /// close; not: claim and doubled claim, the claim through the holder's flavour).
    bool isSameDay();
    /// true: only the close button shows. false: nothing changes.
    void SetRewardState(bool _get);
    /// True when today was counted already; otherwise counts it (stores the stamp and the
    /// incremented count) and returns false.
    bool InitTodays();
    /// Stores the stamp of `time` (a local date-time) under "saveToday".
    static void SaveToday(const engine::LocalDateTime& time);
    /// Stores the stamp of `time` under "lastDay".
    static void ConvertDateTimeToLong(const engine::LocalDateTime& time);
    /// The local time of a whole-second stamp.
    static engine::LocalDateTime ConvertLongToDateTime(int64_t timeStamp);

    /// The plain claim (the claim button).
    void Claim();
    /// The doubled claim (the video button): the reward doubled once the video paid out.
    void ClaimDoubled();
    /// The close button.
    void Close();

private:
    /// Pays today's reward (gold × `factor`) unless today was claimed already.
    void Grant(int32_t factor);
    /// The cell of day index i (0-based), or null.
    engine::GameObject* Cell(int i) const;
    /// The current day's index, 0..6.
    int CurrentIndex() const;

    RewardAction action;
    std::function<void()> close;
};

}  // namespace VantorGame::Rewards
