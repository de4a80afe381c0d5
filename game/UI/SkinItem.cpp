/*
 * Draws one shop item and carries out its purchase. SetData binds the stock record, and
 * CheckHasItem picks the panel, picture and marks from it. A gold click pays from the purse, while
 * an advert click raises a view count until it is full; both ways end in BuyComplete, which fills
 * an inventory slot and redraws. Ownership is asked of the record each time, not kept here, so the
 * item must be redrawn after it changes.
 */
#include "game/UI/SkinItem.h"

#include <cmath>
#include <sstream>

#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Shared/IUIPort.h"
#include "game/Utils/GameUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace VantorGame::UI {
namespace {

void Show(const engine::Ref<engine::Transform>& t, bool on) {
    if (auto* tr = t.Get()) tr->gameObject()->SetActive(on);
}

// Gives null both when no engine is running and when the scene has no such object, so callers need
// one check. It searches anew at each call and caches nothing.
template <class T>
T* Find() {
    auto* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<T>() : nullptr;
}

}  // namespace

// Default stream output drops trailing zeros, so 100.0 reads "100" and 2.50 reads "2.5". It keeps
// six significant digits: 1234567 would read "1.23457e+06".
std::string PriceText(float price) {
    std::ostringstream out;
    out << price;
    return out.str();
}

void SkinItem::Reflect(engine::Reflector& r) {
    r.Field("tg", tg);
    r.Field("cost", cost);
    r.Field("adCount", adCount);
    r.Field("tgOnTrans", tgOnTrans);
    r.Field("tgOffTrans", tgOffTrans);
    r.Field("unlockImg", unlockImg);
    r.Field("goldImg", goldImg);
    r.Field("adImg", adImg);
    r.Field("activityImg", activityImg);
    r.Field("lockImg", lockImg);
    r.Field("img", img);
    r.Field("ownedMark", ownedMark);
    r.Field("equippedMark", equippedMark);
    r.Method("OnButtonGoldClick", &SkinItem::OnButtonGoldClick);
    r.Method("OnButtonADClick", &SkinItem::OnButtonADClick);
}

void SkinItem::SetData(StockItemConfig* data) {
    sd = data;
    // A null record unbinds the item but leaves the texts and panels as last drawn.
    if (!sd) return;
    if (auto* t = cost.Get()) t->text = PriceText(sd->price());
    UpdateADCountText();
    CheckHasItem();
}

void SkinItem::SetGroup(engine::ToggleGroup* group) {
    if (auto* t = tg.Get()) t->SetGroup(group);
}

void SkinItem::Toggle(bool on) {
    if (auto* t = tg.Get()) t->SetIsOn(on);
}

bool SkinItem::IsOn() const { return tg.Get() && tg->isOn(); }

// Reads the toggle and does not set it, so it has to run after the selection has changed.
void SkinItem::UpdateState() {
    const bool on = IsOn();
    Show(tgOnTrans, on);
    Show(tgOffTrans, !on);
    UpdateMarks();
}

// A selected item that is not owned yet does not count as equipped.
bool SkinItem::IsEquipped() const { return sd && sd->HasItem() && IsOn(); }

void SkinItem::UpdateMarks() {
    const bool equipped = IsEquipped();
    Show(equippedMark, equipped);
    Show(ownedMark, !equipped);
}

void SkinItem::UpdateADCountText() {
    if (auto* t = adCount.Get(); t && sd) t->text = std::to_string(sd->ADCount) + "/" + std::to_string(sd->MaxADCount);
}

void SkinItem::CheckHasItem() {
    // Everything goes off first, so an item that was just bought does not keep its old buying
    // panel beside the unlocked one.
    for (auto* panel : {&unlockImg, &goldImg, &adImg, &activityImg, &lockImg}) Show(*panel, false);
    if (!sd) return;
    // These defaults serve an owned item, and also one whose buying mode matches no case below.
    // The panel and the picture path must change together, as the path leads to the image inside
    // that panel.
    const engine::Ref<engine::Transform>* panel = &unlockImg;
    const char* picture = "Holder/Unlock/Avatar";
    const bool owned = sd->HasItem();
    if (!owned) {
        switch (sd->BMode) {
            case BuyMode::Gold: panel = &goldImg, picture = "Holder/Gold/Avatar"; break;
            case BuyMode::AD: panel = &adImg, picture = "Holder/AD/Avatar"; break;
            case BuyMode::Activity: panel = &activityImg, picture = "Holder/Activity/Avatar"; break;
        }
    }
    Show(*panel, true);
    // The lock shows in addition to the buying panel, not in place of it.
    Show(lockImg, !owned && sd->Locked);
    UpdateMarks();
    // Cleared before the search, so a panel without the expected image leaves img empty instead of
    // pointing at the previous panel's picture.
    img.Reset();
    if (auto* found = transform()->Find(picture)) {
        if (auto* image = found->gameObject()->GetComponent<engine::Image>()) {
            image->sprite = sd->UISprite();
            // An item without an icon shows its skin's colour rather than an empty square.
            if (!image->sprite)
                if (auto skin = std::dynamic_pointer_cast<Inventories::SkinSuiteConfig>(sd->item)) image->color = skin->skinColor;
            img.Reset(image);
        }
    }
}

void SkinItem::OnButtonGoldClick() {
    if (!sd) return;
    auto* purse = Find<Inventories::Purse>();
    const float balance = purse ? purse->GetCount() : 0.0f;
    // A balance equal to the price is enough: 100 against a price of 100 leaves 0. A missing purse
    // is handled like too little money.
    if (purse && balance - sd->price() >= 0) {
        purse->UpdateCount(-sd->price());
        BuyComplete();
        return;
    }
    if (auto* ui = Shared::IUIPort::Instance())
        ui->ShowTipsBubbleTextAtCenter(
            Localization::LocalizationManager::GetInstance().GetValue(Localization::Keys::kNotEnoughMoney));
    engine::Log::Info("金币不够！");
}

void SkinItem::OnButtonADClick() {
    // The item may be gone by the time the video pays out, so the callback holds a Ref and then
    // counts nothing.
    engine::Ref<SkinItem> self(this);
    Utils::GameUtils::ADHelper::ShowVideo([self] {
        SkinItem* item = self.Get();
        if (!item) return;
        item->ADComplete();
        // Saving comes after ADComplete, once the new count and any purchase are in place.
        if (auto* saving = Find<Levels::SavingWrapper>()) saving->Save();
    });
}

void SkinItem::ADComplete() {
    if (!sd) return;
    ++sd->ADCount;
    // With a maximum of 3, the first two views only raise the count and the third buys the item. A
    // further view would make 4 and is set back to 3, so the text never reads "4/3".
    if (sd->ADCount >= sd->MaxADCount) {
        sd->ADCount = sd->MaxADCount;
        BuyComplete();
    }
    UpdateADCountText();
}

void SkinItem::BuyComplete() {
    // The ownership test keeps a repeated call from adding a second copy; the redraw below runs
    // either way.
    if (auto* inventory = Find<Inventories::Inventory>(); inventory && sd && sd->item && !sd->HasItem())
        inventory->AddToFirstEmptySlot(sd->item, 1);
    CheckHasItem();
}

}  // namespace VantorGame::UI
