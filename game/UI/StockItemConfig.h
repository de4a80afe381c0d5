#pragma once
// One entry of the skin shop's stock list: the skin, how it is unlocked and the counters
// the save file keeps for it.
#include <memory>
#include <string>

#include "game/Inventories/InventoryItem.h"
#include "engine/core/Reflect.h"

namespace engine {
class Sprite;
}

namespace VantorGame::UI {

enum class BuyMode { Gold, AD, Activity };

struct StockItemConfig {
    std::shared_ptr<Inventories::InventoryItem> item;
    BuyMode BMode = BuyMode::Gold;
    /// Videos needed for an AD entry.
    int32_t MaxADCount = 3;
    /// Videos watched so far; saved.
    int32_t ADCount = 0;
    /// Already shown in the pre-level skin offer; saved.
    bool HasRecommend = false;
    /// Shows the lock badge while not owned; saved, only authored or restored.
    bool Locked = false;

    void Reflect(engine::Reflector& r);

    /// Whether the scene's inventory holds the item.
    bool HasItem() const;
    float price() const { return item ? item->GetPrice() : 0.0f; }
    std::shared_ptr<engine::Sprite> UISprite() const;
    /// The item's asset name ("Ninja").
    std::string sName() const { return item ? item->name : std::string(); }
};

}  // namespace VantorGame::UI

template <>
struct engine::EnumNames<VantorGame::UI::BuyMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Gold", "AD", "Activity"}, 0};
        return info;
    }
};
