#pragma once
// The online reward on the main page: a claimable amount that grows by `_AddReward` at
// the end of every `_AddTime` seconds of play, with a ring showing the current period.
// The amount is kept in the preference "onlygold", so it carries over to the next run.
// The icon opens a claim dialog: take the amount, or twice it after a rewarded video.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Rewards/PopupButtons.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace VantorGame::Rewards {

class GameOnline : public engine::Component {
public:
    static constexpr const char* kGoldKey = "onlygold";

    engine::Ref<engine::Image> _CDImage;
    engine::Ref<engine::Button> _BUttonIcon;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::GameObject> _RewardDelog;
    engine::Ref<engine::Button> _ButtonGet;
    engine::Ref<engine::Button> _ButtonVideo;
    engine::Ref<engine::Text> _TextDelog;
    engine::Ref<engine::GameObject> _FxObject;
    /// Gold per period, and the period in seconds; both positive.
    int32_t _AddReward = 10;
    float _AddTime = 60;

    int32_t _StarReward = 0;
    int32_t Gold = 0;
    /// Game time when counting started; -1 before the first Show of the run.
    float starTime = -1;
    float thenTime = 0;

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    /// Opens the widget; `_action` gets each claimed amount and the icon.
    void Show(std::function<void(int32_t, engine::Transform*)> _action);
    /// Pays `amount` and starts counting again from nothing.
    void Claim(int32_t amount);
    /// What is wrong with the widget's settings (empty when fine).
    std::string CheckSettings() const;

private:
    std::function<void(int32_t, engine::Transform*)> action;
    OwnClick iconClick, getClick, videoClick;
    int32_t stored = -1;
};

}  // namespace VantorGame::Rewards
