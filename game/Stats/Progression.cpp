/*
 * Answers stat queries by class and level from a nested map copied once out of the authored rows.
 * Both HasRow and Find build that map on demand, so callers need no set-up call. GetStat asks
 * HasRow first, then Find, and fits the level into the list it gets.
 */
#include "game/Stats/Progression.h"

#include <string>

#include "engine/core/Log.h"

namespace VantorGame::Stats {

std::string ClassName(CharacterClass characterClass) {
    const auto& names = engine::EnumNames<CharacterClass>::Get().names;
    // A negative value wraps to a huge index, so one bounds check covers both ends: -1 comes back
    // as "-1".
    size_t i = size_t(int(characterClass));
    return i < names.size() ? names[i] : std::to_string(int(characterClass));
}

void Progression::BuildLookup() {
    if (lookupTable) return;
    lookupTable.emplace();
    for (auto& row : characterClasses) {
        std::map<Stat, std::vector<float>> stats;
        // If a stat is listed twice in a row, the later entry wins.
        for (auto& s : row.stats) stats[s.stat] = s.levels;
        (*lookupTable)[row.characterClass] = std::move(stats);
    }
}

bool Progression::HasRow(CharacterClass characterClass) {
    BuildLookup();
    return lookupTable->contains(characterClass);
}

// The pointer leads into lookupTable, which is filled once and then left alone.
const std::vector<float>* Progression::Find(Stat stat, CharacterClass characterClass) {
    BuildLookup();
    auto row = lookupTable->find(characterClass);
    if (row == lookupTable->end()) return nullptr;
    auto entry = row->second.find(stat);
    return entry == row->second.end() ? nullptr : &entry->second;
}

float Progression::GetStat(Stat stat, CharacterClass characterClass, int level) {
    if (!HasRow(characterClass)) {
        // A data mistake that --validate reports; the health bar reads every frame, so
        // say it once and keep the object playable.
        if (reportedMissingRows.insert(characterClass).second)
            engine::Log::Error("Progression '" + path + "' has no row for character class " +
                               ClassName(characterClass) + "; its objects get 1 hit point");
        return FallbackValue(stat);
    }
    const std::vector<float>* levels = Find(stat, characterClass);
    // An existing row that lacks the stat reads 0, Health included; FallbackValue serves missing
    // rows.
    if (!levels || levels->empty()) return 0;
    int n = int(levels->size());
    if (level < 1) level = 1;
    // With levels {10, 20, 30}, level 5 reads 30, level 2 reads 20 and level 0 reads 10.
    if (n < level) return (*levels)[size_t(n - 1)];
    return (*levels)[size_t(level - 1)];
}

int Progression::GetLevels(Stat stat, CharacterClass characterClass) {
    const std::vector<float>* levels = Find(stat, characterClass);
    return levels ? int(levels->size()) : 0;
}

}  // namespace VantorGame::Stats
