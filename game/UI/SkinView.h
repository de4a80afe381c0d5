#pragma once
// The skin shop's grid: one entry per stock item made from a template under a container,
// all in one toggle group; turning an entry on raises OnItemSelected with its data.
#include <memory>
#include <vector>

#include "game/UI/StockItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Prefab;
class ToggleGroup;
}  // namespace engine

namespace VantorGame::UI {

class SkinItem;

class SkinView : public engine::Component {
public:
    /// One entry; carries a SkinItem.
    std::shared_ptr<engine::Prefab> goodsPrefab;
    engine::Ref<engine::GameObject> containerUI;
    engine::Ref<engine::ToggleGroup> tgg;
    int32_t goodsNum = 0;
    /// Grid layout of the entries from the container's top-left corner.
    int32_t columns = 5;
    engine::Vector2 cellSize{180, 210};
    engine::Vector2 spacing{10, 10};
    /// The entry the player turned on.
    engine::Event<StockItemConfig*> OnItemSelected;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// Builds the entries for `list` (once per list; the list must outlive the view).
    void SetData(std::vector<StockItemConfig>* list);
    const std::vector<engine::Ref<SkinItem>>& GetList() const { return items; }
    /// Turns the entry at `index` on; an index outside the entries selects nothing.
    void SetSelectIndex(int32_t index);
    void UpdateAllItem();

private:
    void OnToggleChanged(SkinItem* item, bool on);
    std::vector<StockItemConfig>* datas = nullptr;
    std::vector<engine::Ref<SkinItem>> items;
};

}  // namespace VantorGame::UI
