#pragma once
// Creates pickups of items at a place and remembers them, so the pickups still lying in a
// level are saved and come back at the same places when the level's state is restored.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/Saving/ISaveable.h"

namespace VantorGame::Pickups {
class Pickup;
}

namespace VantorGame::Inventories {

class InventoryItem;

/// The saved form of one dropped pickup.
struct DropRecord {
    static constexpr const char* kTypeName = "VantorGame.Inventories.DropRecord";
    std::string itemID;
    Saving::SerializableVector3 position;
    int32_t number = 0;

    Saving::SaveValue ToSaveValue() const;
    /// Empty when the value is not such a record.
    static std::optional<DropRecord> FromSaveValue(const Saving::SaveValue& v);
};

class ItemDropper : public engine::Component, public Saving::ISaveable {
public:
    /// Pickups this dropper created that may still exist.
    std::vector<engine::Ref<Pickups::Pickup>> droppedItems;

    bool WantsUpdates() const override { return false; }

    void DropItem(const std::shared_ptr<InventoryItem>& item, int32_t number);
    void DropItem(const std::shared_ptr<InventoryItem>& item) { DropItem(item, 1); }
    /// Where drops appear: the dropper's own world position.
    virtual engine::Vector3 GetDropLocation();
    void SpawnPickup(const std::shared_ptr<InventoryItem>& item, const engine::Vector3& spawnLocation, int32_t number);

    /// Forgets collected pickups, then an array of DropRecord for the rest, in drop order.
    Saving::SaveValue CaptureState() override;
    /// Spawns a pickup per record, added to the ones already dropped. Records of items the
    /// catalogue no longer knows are skipped with an error line.
    void RestoreState(const Saving::SaveValue& state) override;
};

}  // namespace VantorGame::Inventories
