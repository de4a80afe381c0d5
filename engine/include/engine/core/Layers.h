#pragma once
// The named layer table (32 layers). Data names layers and masks by these names.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Bit mask over the 32 layers.
struct LayerMask {
    int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
};

class Layers {
public:
    /// Layer index of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or empty.
    static const std::string& LayerToName(int layer);
    /// Mask with the bits of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (0..31); the table is loaded from data at start-up.
    static void SetName(int layer, std::string name);
    /// Restores the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI).
    static void ResetToDefaults();
};

}  // namespace engine
