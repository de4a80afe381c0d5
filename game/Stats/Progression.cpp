#include "game/Stats/Progression.h"

#include <string>

#include "engine/core/Log.h"

namespace VantorGame::Stats {

void Progression::BuildLookup() {
    if (lookupTable) return;
    lookupTable.emplace();
    for (auto& row : characterClasses) {
        std::map<Stat, std::vector<float>> stats;
        for (auto& s : row.stats) stats[s.stat] = s.levels;
        (*lookupTable)[row.characterClass] = std::move(stats);
    }
}

const std::vector<float>* Progression::Find(Stat stat, CharacterClass characterClass) {
    BuildLookup();
    auto row = lookupTable->find(characterClass);
    if (row == lookupTable->end()) {
        // A missing row is a data mistake: say so and carry on with no value.
        engine::Log::Error("Progression '" + path + "' has no row for character class " +
                           std::to_string(int(characterClass)));
        return nullptr;
    }
    auto entry = row->second.find(stat);
    return entry == row->second.end() ? nullptr : &entry->second;
}

float Progression::GetStat(Stat stat, CharacterClass characterClass, int level) {
    const std::vector<float>* levels = Find(stat, characterClass);
    if (!levels || levels->empty()) return 0;
    int n = int(levels->size());
    if (level < 1) level = 1;
    if (n < level) return (*levels)[size_t(n - 1)];
    return (*levels)[size_t(level - 1)];
}

int Progression::GetLevels(Stat stat, CharacterClass characterClass) {
    const std::vector<float>* levels = Find(stat, characterClass);
    return levels ? int(levels->size()) : 0;
}

}  // namespace VantorGame::Stats
