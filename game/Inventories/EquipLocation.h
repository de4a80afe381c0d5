#pragma once
// Where an equipable item goes. Saved as its 32-bit value.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace VantorGame::Inventories {

enum class EquipLocation : int32_t { Weapon = 0, SkinSuit = 1 };

/// The enum's dotted name, as the save file keys an equipment map by it.
inline constexpr const char* kEquipLocationTypeName = "VantorGame.Inventories.EquipLocation";

}  // namespace VantorGame::Inventories

template <>
struct engine::EnumNames<VantorGame::Inventories::EquipLocation> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Weapon", "SkinSuit"}, 0};
        return info;
    }
};
