#pragma once
// The lucky wheel: eight sectors, each with a reward value, each won at most once a day.
// The day's first spin is free, further spins cost a rewarded video, and once all eight
// are won only "come back tomorrow" is offered. A spin's result is chosen before the
// wheel moves: the wheel is set on the chosen sector and turned through five decelerating
// turns (less one step) that bring it back there; the sector is read from the final angle.
// Progress is kept in the preferences ("rouLuck" + sector, "saveTodayRoulette").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/Rewards/PopupButtons.h"
#include "game/Utils/TarnixUtils.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

namespace VantorGame::Rewards {

class Roulette : public engine::Component {
public:
    static constexpr int32_t kSectors = 8;
    /// Degrees per second when a spin starts, and the deceleration (degrees per s²).
    static constexpr float kStartSpeed = 720;
    static constexpr float kDeceleration = 36 * 4;
    /// "rouLuck" + sector: 1 once that sector was won today.
    static std::string LuckKey(int32_t sector) { return "rouLuck" + std::to_string(sector); }
    static constexpr const char* kTodayKey = "saveTodayRoulette";

    /// The wheel, turned about its local forward axis; children 0..7 are the won-markers.
    engine::Ref<engine::Transform> _PanBg;
    engine::Ref<engine::Button> _ButtonLuck;
    engine::Ref<engine::Button> _ButtonClose;
    engine::Ref<engine::Button> _ButtonTomorrow;
    engine::Ref<engine::Button> _ButtonVideo;
    /// Reward of each sector: 100 and more is gold, less the stock index of a skin.
    std::vector<int32_t> _RewardData = std::vector<int32_t>(kSectors, 0);
    /// Spin numbers of the day (0 for the first) whose sector is forced: spin n lands on
    /// sector n; those sectors are never drawn at random.
    std::vector<int32_t> CustomLuck;
    std::vector<int32_t> _rewardArr{0, 1, 2, 3, 4, 5, 6, 7};

    std::vector<int32_t> _subArr;
    float RotateSpeed = 0;
    engine::Vector3 PauseAngle{0, 0, 0};
    float AngleZ = 0;
    std::string Text;
    bool enable = false;
    std::vector<engine::Ref<engine::Image>> RecImage = std::vector<engine::Ref<engine::Image>>(kSectors);
    std::function<void(int32_t, engine::Transform*)> rewardAction;
    bool IsStar = false;
    int32_t _rewardIndex = 0;
    int32_t getNum = 0;

    void Reflect(engine::Reflector& r) override;
    void FixedUpdate() override;

    /// Opens the page. `_action` gets each spin's reward and its marker; `_close` runs
    /// when the page is closed (close or tomorrow).
    void Show(std::function<void(int32_t, engine::Transform*)> _action, std::function<void()> _close);
    /// Any sector won (today or on an earlier day whose flags still stand).
    bool GetRouleOnce();
    /// Buttons and markers for the current day.
    void SetTodayMax();
    /// Starts a spin (ignored while one runs).
    void StartButton(std::function<void(int32_t, engine::Transform*)> _action);
    bool getRepeatData(int32_t _num) const;
    /// Reads the sector under the pointer from AngleZ into _rewardIndex.
    void UpdateAngle();
    /// The last finished spin was today.
    bool InitTodays();
    void SaveToday(const Tarnix::Shared::DateTime& time);
    Tarnix::Shared::DateTime ConvertLongToDateTime(int64_t timeStamp);

    /// The sector the running spin will land on.
    int32_t Target() const { return target; }

private:
    void Close();
    static int32_t Flag(int32_t sector);
    void EndSpin();

    OwnClick luckClick, closeClick, tomorrowClick, videoClick;
    std::function<void()> closeAction;
    int32_t target = 0;
};

}  // namespace VantorGame::Rewards
