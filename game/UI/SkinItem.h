#pragma once
// One entry of the skin shop's grid: a toggle that tries the skin on, its price or video
// count, the status panel (owned, gold, video, event) and the lock badge; buying by
// money or by videos happens here.
#include "game/UI/StockItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace engine

namespace VantorGame::UI {

class SkinItem : public engine::Component {
public:
    engine::Ref<engine::Toggle> tg;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Text> adCount;
    engine::Ref<engine::Transform> tgOnTrans;
    engine::Ref<engine::Transform> tgOffTrans;
    engine::Ref<engine::Transform> unlockImg;
    engine::Ref<engine::Transform> goldImg;
    engine::Ref<engine::Transform> adImg;
    engine::Ref<engine::Transform> activityImg;
    engine::Ref<engine::Transform> lockImg;
    engine::Ref<engine::Image> img;
    /// Optional labels inside the owned panel: "owned", or "equipped" while the entry is
    /// the one worn (owned and selected).
    engine::Ref<engine::Transform> ownedMark;
    engine::Ref<engine::Transform> equippedMark;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    // data
    void SetData(StockItemConfig* data);
    StockItemConfig* GetData() const { return sd; }
    // toggle
    void SetGroup(engine::ToggleGroup* group);
    void Toggle(bool on);
    /// The selected or not-selected look, and the owned or equipped label.
    void UpdateState();
    bool IsOn() const;
    engine::Toggle* GetOrigin() const { return tg.Get(); }

    /// Pays the price from the purse, or shows the not-enough-money bubble.
    void OnButtonGoldClick();
    /// Shows a rewarded video; a paid-out one counts and the game is saved.
    void OnButtonADClick();
    void ADComplete();
    void UpdateADCountText();
    /// Shows the status panel and lock badge for the entry's state.
    void CheckHasItem();

    /// Owned and selected: the skin the spy wears.
    bool IsEquipped() const;

private:
    void BuyComplete();
    void UpdateMarks();
    StockItemConfig* sd = nullptr;
};

/// A price as the shop shows it: "120", "2.5".
std::string PriceText(float price);

}  // namespace VantorGame::UI
