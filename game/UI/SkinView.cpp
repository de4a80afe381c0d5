/*
 * Builds the skin grid and turns toggle changes into selection events. SetData creates one
 * SkinItem per stock entry, places it, and joins it to the toggle group; after that, each change
 * passes through OnToggleChanged, which refreshes the grid and reports the entry turned on.
 */
#include "game/UI/SkinView.h"

#include "game/Shared/IUIPort.h"
#include "game/UI/SkinItem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace VantorGame::UI {

void SkinView::Reflect(engine::Reflector& r) {
    r.Field("goodsPrefab", goodsPrefab);
    r.Field("containerUI", containerUI);
    r.Field("tgg", tgg);
    r.Field("columns", columns);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
}

void SkinView::SetData(std::vector<StockItemConfig>* list) {
    // Compares the address, not the contents, so passing the same vector after its size changed
    // does not rebuild the grid.
    if (list == datas) return;
    datas = list;
    goodsNum = list ? int32_t(list->size()) : 0;
    if (!goodsPrefab || !containerUI.Get()) {
        engine::Log::Error("skin shop grid '" + gameObject()->name + "': goodsPrefab or containerUI is not set");
        return;
    }
    for (int32_t i = 0; i < goodsNum; ++i) {
        engine::GameObject* go = goodsPrefab->Instantiate(*engine::Engine::Current(), containerUI->transform());
        auto* item = go ? go->GetComponent<SkinItem>() : nullptr;
        if (!item) {
            engine::Log::Error("skin shop grid '" + gameObject()->name + "': its goodsPrefab has no SkinItem");
            return;
        }
        if (auto* rect = go->GetComponent<engine::RectTransform>()) {
            // Cells run left to right, then down, and y is negative below the top-left anchor.
            // With 5 columns, 180 by 210 cells and spacing 10, entry 7 is column 2, row 1, at
            // (380, -220). A column count below 1 becomes 1 to avoid dividing by zero.
            const int32_t cols = columns > 0 ? columns : 1;
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 1});
            rect->SetSizeDelta(cellSize);
            rect->SetAnchoredPosition({float(i % cols) * (cellSize.x + spacing.x), -float(i / cols) * (cellSize.y + spacing.y)});
        }
        item->SetData(&(*list)[size_t(i)]);
        items.emplace_back(item);
    }
    // A second pass, so every entry holds its data before any joins the group. Each listener is
    // added after SetGroup, so a change raised by joining is not reported for that entry.
    for (auto& ref : items) {
        SkinItem* item = ref.Get();
        item->SetGroup(tgg.Get());
        engine::Ref<SkinItem> weak(item);
        if (auto* toggle = item->GetOrigin())
            toggle->onValueChanged.AddListener(this, [this, weak](bool on) {
                if (SkinItem* it = weak.Get()) OnToggleChanged(it, on);
            });
    }
}

// Entries turned off also refresh the grid and play the sound, but only one turned on is reported,
// after the looks are updated.
void SkinView::OnToggleChanged(SkinItem* item, bool on) {
    UpdateAllItem();
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlayBtnSound();
    if (on) OnItemSelected.Invoke(item->GetData());
}

void SkinView::SetSelectIndex(int32_t index) {
    if (index < 0 || index >= int32_t(items.size())) return;
    if (SkinItem* item = items[size_t(index)].Get()) item->Toggle(true);
}

void SkinView::UpdateAllItem() {
    for (auto& ref : items)
        if (SkinItem* item = ref.Get()) item->UpdateState();
}

}  // namespace VantorGame::UI
