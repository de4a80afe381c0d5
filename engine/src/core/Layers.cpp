/*
 * Maps 32 layer slots to names and turns lists of names into bit masks. The lookups and edits
 * share one table, filled with the default names on first use, so a rename affects later lookups
 * and masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match one of
    // them.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < 32; ++i)
        if (t[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? Table()[size_t(layer)] : empty;
}

int32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add nothing. With the default names, "Default" and "UI" give 1 | 32 = 33.
        // The unsigned shift lets layer 31 use the top bit.
        if (l >= 0) mask |= 1u << l;
    }
    return int32_t(mask);
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Table()[size_t(layer)] = std::move(name);
}

void Layers::ResetToDefaults() {
    auto& t = Table();
    // Clearing first drops custom names in slots that have no default, such as 3.
    for (auto& s : t) s.clear();
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
}

}  // namespace engine
