#pragma once
// Components that add to a character's stats (the equipped weapon, for one).
#include <vector>

#include "game/Stats/CharacterClass.h"

namespace VantorGame::Stats {

class IModifierProvider {
public:
    virtual ~IModifierProvider() = default;
    /// Values added to the base value of `stat`.
    virtual std::vector<float> GetAdditiveModifiers(Stat stat) = 0;
    /// Percentages added to the multiplier of `stat`.
    virtual std::vector<float> GetPercentageModifiers(Stat stat) = 0;
};

}  // namespace VantorGame::Stats
