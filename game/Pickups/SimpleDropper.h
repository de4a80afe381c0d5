#pragma once
// A dropper of one configured item, called from authored events (an enemy's death, say).
#include <memory>

#include "game/Pickups/ItemDropper.h"

namespace VantorGame::Pickups {

class SimpleDropper : public Inventories::ItemDropper {
public:
    std::shared_ptr<Inventories::InventoryItem> item;

    void Reflect(engine::Reflector& r) override;
    /// Drops one `item` at the dropper.
    void RunDrop();
};

}  // namespace VantorGame::Pickups
