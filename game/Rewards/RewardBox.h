#pragma once
// Nine closed boxes, each hiding a gold amount shuffled anew at every showing. One box
// opens free; a video buys one more opening, another video (once per showing) three more.
// The three buttons (back, one more, three more) trade places on some showings: showings
// 1-3 keep the layout, 4-6 shuffle it, 7-9 keep it, and so on, counted in memory.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Rewards/PopupButtons.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace VantorGame::Rewards {

class RewardBox : public engine::Component {
public:
    static constexpr float kNoticeSeconds = 1.5f;

    engine::Ref<engine::Button> _ButtonBack;
    engine::Ref<engine::Button> _ButtonVideo1;
    engine::Ref<engine::Button> _ButtonVideo3;
    /// One child per box: a button whose first child is the box picture and whose second
    /// shows the amount.
    engine::Ref<engine::GameObject> ContentObject;
    std::shared_ptr<engine::Sprite> _CloseSprite;
    std::shared_ptr<engine::Sprite> _OpenSprite;
    /// Openings left.
    engine::Ref<engine::Text> _TextNum;
    /// "No opening left" notice.
    engine::Ref<engine::GameObject> _delog;
    std::vector<int32_t> GoldArr = std::vector<int32_t>(9, 0);

    std::vector<engine::Ref<engine::Button>> _cellBatton = std::vector<engine::Ref<engine::Button>>(9);
    int32_t OpenNum = 0;
    int32_t OpenSum = 0;
    int32_t mTuiJianEnterNum = 0;
    int32_t mTuiJianEnterTemp = 0;
    std::vector<engine::Vector3> listVec = std::vector<engine::Vector3>(3);

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Opens the page; `_action` gets each opened box's amount and its transform.
    void Show(std::function<void(int32_t, engine::Transform*)> _action);
    void VisibleButton(bool _visible);
    engine::Routine ShowDelog();
    /// Opens the box at `index` when an opening is left (else shows the notice).
    void OpenBox(int32_t index);

private:
    std::function<void(int32_t, engine::Transform*)> action;
    OwnClick backClick, video1Click, video3Click;
    std::vector<OwnClick> boxClicks;
    engine::RoutineHandle notice;
};

}  // namespace VantorGame::Rewards
