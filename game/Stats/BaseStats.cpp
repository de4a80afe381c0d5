/*
 * Works out a character's stats in two steps: a base value looked up by class and level, then
 * modifiers summed over the provider components on the same game object. The level is settled on
 * its first read, at the latest in Start, and later changes to startingLevel do not reach it.
 */
#include "game/Stats/BaseStats.h"

#include "game/Stats/IModifierProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Stats {

// The lambda runs on first read, not here, so a startingLevel set through Reflect before then
// still counts.
BaseStats::BaseStats() : currentLevel([this] { return CalculateLevel(); }) {}

void BaseStats::Reflect(engine::Reflector& r) {
    r.Field("startingLevel", startingLevel);
    r.Field("characterClass", characterClass);
    r.Field("progression", progression);
    r.Field("shouldUseModifiers", shouldUseModifiers);
}

void BaseStats::Start() { currentLevel.ForceInit(); }

int BaseStats::GetLevel() { return currentLevel.value(); }

float BaseStats::GetBaseStat(Stat stat) {
    if (!progression) {
        if (!reportedNoTable) engine::Log::Error("BaseStats on '" + name() + "' has no progression table");
        reportedNoTable = true;
        return Progression::FallbackValue(stat);
    }
    return progression->GetStat(stat, characterClass, GetLevel());
}

float BaseStats::GetStat(Stat stat) {
    float b = GetBaseStat(stat);
    float a = GetAdditiveModifier(stat);
    float p = GetPercentageModifier(stat);
    // Percentages add up rather than compound, and they scale the additive part too: base 20,
    // additive 5 and two modifiers of 10 give 25 * 1.2 = 30.
    return (b + a) * (1 + p / 100);
}

float BaseStats::GetAdditiveModifier(Stat stat) {
    if (!shouldUseModifiers) return 0;
    float total = 0;
    for (auto* provider : gameObject()->GetComponents<IModifierProvider>())
        for (float v : provider->GetAdditiveModifiers(stat)) total += v;
    return total;
}

float BaseStats::GetPercentageModifier(Stat stat) {
    if (!shouldUseModifiers) return 0;
    float total = 0;
    for (auto* provider : gameObject()->GetComponents<IModifierProvider>())
        for (float v : provider->GetPercentageModifiers(stat)) total += v;
    return total;
}

}  // namespace VantorGame::Stats
