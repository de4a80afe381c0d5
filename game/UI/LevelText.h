#pragma once
// A text naming the level being played ("第 7 关"), written when it is first shown.
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::UI {

class LevelText : public engine::Component {
public:
    /// Before and after the level number; text keys, shown in the chosen language.
    std::string prefix = "第 ";
    std::string suffix = " 关";

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    /// The level number shown: the level manager's, 1 when there is none yet.
    static int32_t ShownLevel();
};

}  // namespace VantorGame::UI
