#pragma once
// The shared stat table: per character class and stat, a value for each level.
#include <map>
#include <optional>
#include <vector>

#include "game/Stats/CharacterClass.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Stats {

struct ProgressionStat {
    Stat stat = Stat::Health;
    std::vector<float> levels;  // element 0 is level 1
    void Reflect(engine::Reflector& r) {
        r.Field("stat", stat);
        r.Field("levels", levels);
    }
};

struct ProgressionCharacterClass {
    CharacterClass characterClass = CharacterClass::Player;
    std::vector<ProgressionStat> stats;
    void Reflect(engine::Reflector& r) {
        r.Field("characterClass", characterClass);
        r.Field("stats", stats);
    }
};

class Progression : public engine::Asset {
public:
    std::vector<ProgressionCharacterClass> characterClasses;

    void Reflect(engine::Reflector& r) override { r.Field("characterClasses", characterClasses); }

    /// Value of `stat` for a class at a level; a level past the table takes the last value.
    float GetStat(Stat stat, CharacterClass characterClass, int level);
    /// Number of levels listed for the class and stat.
    int GetLevels(Stat stat, CharacterClass characterClass);
    /// Builds the lookup from the authored rows once; later edits are not seen.
    void BuildLookup();

private:
    const std::vector<float>* Find(Stat stat, CharacterClass characterClass);
    std::optional<std::map<CharacterClass, std::map<Stat, std::vector<float>>>> lookupTable;
};

}  // namespace VantorGame::Stats
