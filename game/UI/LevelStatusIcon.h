#pragma once
// One of the five icons of the level strip: where the current level sits in its group
// of five, the fifth being the boss.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace VantorGame::UI {

enum class LevelStatusType { Default = 0, Normal = 1, Boss = 2 };

class LevelStatusIcon : public engine::Component {
public:
    /// Position in the strip, 0 to 4; 4 is the boss slot.
    int32_t levelIndex = 0;
    engine::Ref<engine::Image> normalLevelIcon1;  ///< passed
    engine::Ref<engine::Image> normalLevelIcon2;  ///< current
    engine::Ref<engine::Image> normalLevelIcon3;  ///< ahead
    engine::Ref<engine::Image> bossLevelIcon1;    ///< boss ahead
    engine::Ref<engine::Image> bossLevelIcon2;    ///< current boss
    engine::Ref<engine::Image> lightLevelIcon;    ///< highlight of a passed level
    engine::Ref<engine::Text> levelTxt;

    void Reflect(engine::Reflector& r) override;
    void Start() override { EveryFive_Boss(); }
    bool WantsUpdates() const override { return false; }

    /// Shows this slot for the current level (level 1 when there is no level manager).
    void EveryFive_Boss();
    /// Shows exactly the one picture for the type; `check` marks the current level.
    void SetStatus(LevelStatusType lsType, bool check);
    /// Hides all six pictures.
    void UpdateIconStatus();
};

}  // namespace VantorGame::UI

template <>
struct engine::EnumNames<VantorGame::UI::LevelStatusType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Default", "Normal", "Boss"}, 0};
        return info;
    }
};
