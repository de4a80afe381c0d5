/*
 * Defines the class and stat enums and specialises the engine's EnumNames template to supply the
 * names of each.
 */
#pragma once
// Rows and columns of the progression table.
#include "engine/core/Reflect.h"

namespace VantorGame::Stats {

enum class CharacterClass : int32_t { Player = 0, Bandit = 1, BarrelIED = 2 };
enum class Stat : int32_t { Health = 0, Damage = 1 };

}  // namespace VantorGame::Stats

template <>
struct engine::EnumNames<VantorGame::Stats::CharacterClass> {
    static const EnumInfo& Get() {
        // Names stand in the order of the enumerator values, so Bandit (1) is at index 1.
        static EnumInfo info{{"Player", "Bandit", "BarrelIED"}, 0};
        return info;
    }
};

template <>
struct engine::EnumNames<VantorGame::Stats::Stat> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Health", "Damage"}, 0};
        return info;
    }
};
