#pragma once
// A dropper that lays the level's designed pickups (coins along the path, a key) the
// first time the level is played in a save. Afterwards they come from the save like any
// dropped pickup, so collected ones stay collected and the rest lie where they were.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/Pickups/ItemDropper.h"

namespace VantorGame::Pickups {

/// One designed pickup: what, how many, and where relative to the dropper.
struct PresetDrop {
    std::shared_ptr<Inventories::InventoryItem> item;
    int32_t number = 1;
    engine::Vector3 offset{0, 0, 0};
    void Reflect(engine::Reflector& r);
};

class PresetDropper : public Inventories::ItemDropper {
public:
    std::vector<PresetDrop> drops;
    /// Set once the designed pickups were laid, or a saved state said they had been.
    bool placed = false;

    void Reflect(engine::Reflector& r) override;
    /// Lays the drops once the scene flow has restored the level (next frame without one).
    void Start() override;
    /// A saved state, even an empty one, means the drops were laid in an earlier visit.
    void RestoreState(const Saving::SaveValue& state) override;
    /// Lays every designed drop unless that was done (or restored) already.
    void PlaceDrops();

private:
    engine::Routine PlaceAfterRestore();
};

}  // namespace VantorGame::Pickups
