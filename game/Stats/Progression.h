#pragma once
// The shared stat table: per character class and stat, a value for each level.
#include <map>
#include <optional>
#include <set>
#include <string>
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

/// "Bandit"; the number for a value with no name.
std::string ClassName(CharacterClass characterClass);

class Progression : public engine::Asset {
public:
    std::vector<ProgressionCharacterClass> characterClasses;

    void Reflect(engine::Reflector& r) override { r.Field("characterClasses", characterClasses); }

    /// Value of `stat` for a class at a level; a level past the table takes the last value.
    /// A class with no row gives FallbackValue (logged once per table and class).
    float GetStat(Stat stat, CharacterClass characterClass, int level);
    /// Whether the table has a row for the class.
    bool HasRow(CharacterClass characterClass);
    /// What a stat reads when its table or row is missing: one hit point, so the object
    /// lives (and can die) instead of being dead from the start; 0 for anything else.
    static float FallbackValue(Stat stat) { return stat == Stat::Health ? 1.0f : 0.0f; }
    /// Number of levels listed for the class and stat.
    int GetLevels(Stat stat, CharacterClass characterClass);
    /// Builds the lookup from the authored rows once; later edits are not seen.
    void BuildLookup();

private:
    const std::vector<float>* Find(Stat stat, CharacterClass characterClass);
    std::set<CharacterClass> reportedMissingRows;
    std::optional<std::map<CharacterClass, std::map<Stat, std::vector<float>>>> lookupTable;
};

}  // namespace VantorGame::Stats
