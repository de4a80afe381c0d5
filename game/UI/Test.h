#pragma once
// The test panel: opens any pop-up of the holder on demand, with callbacks that only log,
// so each page can be looked at and played without reaching it in a level. Its buttons
// call Show with a state name. Kept out of the shipped levels (prefabs/ui/TestPanel).
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::UI {

class Test : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// "在线" online reward, "推荐" offer pop-up, "签到" sign-in, "转盘" roulette, "截屏"
    /// screenshot, "分享" share page, "翻牌" card flop, "宝箱" reward box; anything else,
    /// or a pop-up the holder lacks, does nothing.
    void Show(const std::string& _state);
};

}  // namespace VantorGame::UI
