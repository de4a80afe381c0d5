/*
 * Answers what the shop asks about a stock entry, taking ownership and icon from the item and
 * inventory.
 */
#include "game/UI/StockItemConfig.h"

#include "game/Inventories/Inventory.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace VantorGame::UI {

void StockItemConfig::Reflect(engine::Reflector& r) {
    r.Field("item", item);
    r.Field("BMode", BMode);
    r.Field("MaxADCount", MaxADCount);
    r.Field("ADCount", ADCount);
    r.Field("HasRecommend", HasRecommend);
    r.Field("Locked", Locked);
}

// Asks the inventory on each call, so a purchase counts at once. Without an engine, inventory or
// item the answer is false.
bool StockItemConfig::HasItem() const {
    auto* engine = engine::Engine::Current();
    auto* inventory = engine ? engine->FindObjectOfType<Inventories::Inventory>() : nullptr;
    return inventory && item && inventory->HasItem(item);
}

std::shared_ptr<engine::Sprite> StockItemConfig::UISprite() const { return item ? item->GetIcon() : nullptr; }

}  // namespace VantorGame::UI
