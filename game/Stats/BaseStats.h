#pragma once
// A character's class and level, and its final stats from the progression table
// plus the modifiers of its IModifierProvider components.
#include <memory>

#include "game/Shared/LazyValue.h"
#include "game/Stats/Progression.h"
#include "engine/core/Component.h"

namespace VantorGame::Stats {

class BaseStats : public engine::Component {
public:
    int32_t startingLevel = 1;
    CharacterClass characterClass = CharacterClass::Player;
    std::shared_ptr<Progression> progression;
    bool shouldUseModifiers = false;

    BaseStats();

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    float GetStat(Stat stat);
    float GetBaseStat(Stat stat);
    int GetLevel();
    int CalculateLevel() const { return startingLevel; }
    float GetAdditiveModifier(Stat stat);
    float GetPercentageModifier(Stat stat);

private:
    Tarnix::Shared::LazyValue<int> currentLevel;
    bool reportedNoTable = false;  // the health bar reads every frame: say it once
};

}  // namespace VantorGame::Stats
