/*
 * Runs the skin shop page: opens the grid on the worn skin, puts on whatever the player picks and
 * swaps an unowned try-on for an owned skin on closing. The first Show builds the grid and the
 * preview; picks then come back through SkinView's OnItemSelected into OnDataSelected1, which
 * equips the skin and dresses the preview model. The stock list is the shared state: grid entries
 * point into it, while grants and saved counters go by position, so its order and storage must
 * stay put once the grid is built.
 */
#include "game/UI/SkinPage.h"

#include "game/Audios/AudioClips.h"
#include "game/Core/AnimatorParameters.h"
#include "game/Inventories/EquipLocation.h"
#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Shared/IUIPort.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/SkinView.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace VantorGame::UI {

namespace {
// Keys of one saved entry. After a rename, Find misses the value in existing saves and the entry
// keeps the one it has.
constexpr const char* kADCount = "ADCount";
constexpr const char* kHasRecommend = "HasRecommend";
constexpr const char* kLocked = "Locked";
constexpr const char* kDance = Core::AnimatorParameters::Dance;
}  // namespace

void SkinPage::Reflect(engine::Reflector& r) {
    r.Field("skinView", skinView);
    r.Field("aUI", aUI);
    r.Field("mainView", mainView);
    r.Field("stockConfig", stockConfig);
    r.Field("stagePrefab", stagePrefab);
    r.Field("previewTouch", previewTouch);
    r.Field("dragDegreesPerPixel", dragDegreesPerPixel);
    r.Method("TurnLeft", &SkinPage::TurnLeft);
    r.Method("TurnRight", &SkinPage::TurnRight);
    r.Method("StopTurn", &SkinPage::StopTurn);
    r.Method("Close", &SkinPage::Close);
    r.Method("Show", &SkinPage::Show);
    r.Method("Hide", &SkinPage::Hide);
}

void SkinPage::Awake() { FindEquipment(); }

// Enabling can happen more than once, so the listener is removed before it is added; otherwise one
// pick would arrive twice.
void SkinPage::OnEnable() {
    if (auto* view = skinView.Get()) {
        view->OnItemSelected.RemoveListener(this, &SkinPage::OnDataSelected1);
        view->OnItemSelected.AddListener(this, &SkinPage::OnDataSelected1);
    }
}

// Looks the component up once and keeps the reference. While that is empty, each call searches
// again, so a failed lookup in Awake is retried by Show, Wear and Hide.
Inventories::Equipment* SkinPage::FindEquipment() {
    if (!equipment.Get())
        if (auto* e = engine::Engine::Current()) equipment.Reset(e->FindObjectOfType<Inventories::Equipment>());
    return equipment.Get();
}

void SkinPage::Show() {
    if (auto* root = mainView.Get()) root->SetActive(true);
    if (!IsInit) {
        // The grid keeps pointers to the elements of stockConfig, so adding or removing entries
        // after this would leave its items pointing at stale memory.
        if (auto* view = skinView.Get()) view->SetData(&stockConfig);
        // Runs after SetData so that buttons in new grid entries under this object get the sound
        // too. Removing first keeps it to one sound per click.
        for (auto* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
            button->onClick.RemoveListener(this, &SkinPage::ClickSound);
            button->onClick.AddListener(this, &SkinPage::ClickSound);
        }
        // Must come before the selection below: OnDataSelected1 only reads aUI and does not create
        // the stage, so the first skin would otherwise not reach the preview.
        Preview();
        if (auto* touch = previewTouch.Get()) touch->onDrag.AddListener(this, &SkinPage::OnPreviewDrag);
        IsInit = true;
    }
    auto* e = FindEquipment();
    auto equipped = e ? e->GetItemInSlot(Inventories::EquipLocation::SkinSuit) : nullptr;
    // The list is started with the worn skin before the selection, because turning an entry on can
    // lead to OnDataSelected1, which appends to it. A worn skin missing from the stock gives index
    // -1 and leaves the selection as it was.
    wornWhileOpen.clear();
    if (equipped) wornWhileOpen.push_back(equipped);
    if (auto* view = skinView.Get()) view->SetSelectIndex(GetIndexByData(equipped));
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlayMusic(Audios::Clips::kNewSkinMusic);
}

// Creates the stage on the first call and stores its AvatarUI, so later calls return the same one.
AvatarUI* SkinPage::Preview() {
    if (!aUI.Get() && stagePrefab)
        if (auto* stage = stagePrefab->Instantiate(*engine::Engine::Current()))
            aUI.Reset(stage->GetComponentInChildren<AvatarUI>());
    return aUI.Get();
}

void SkinPage::ClickSound() {
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlayBtnSound();
}

// Reads aUI without creating the stage, so turning and dragging do nothing until a preview exists.
RotatePlayerUI* SkinPage::Rotator() const {
    auto* preview = aUI.Get();
    return preview ? preview->gameObject()->GetComponentInChildren<RotatePlayerUI>() : nullptr;
}

void SkinPage::TurnLeft() {
    if (auto* r = Rotator()) r->TurnLeft();
}
void SkinPage::TurnRight() {
    if (auto* r = Rotator()) r->TurnRight();
}
void SkinPage::StopTurn() {
    if (auto* r = Rotator()) r->Stop();
}

void SkinPage::OnPreviewDrag(const engine::PointerEventData& e) {
    if (auto* r = Rotator()) {
        engine::Transform* t = r->transform();
        // The sign makes the angle run against the drag: 100 pixels to the right at 0.5 degrees
        // per pixel gives -50 degrees. Multiplying from the left turns the model about the fixed
        // vertical axis, even if the model itself is tilted.
        t->SetRotation(engine::math::AngleAxis(-e.delta.x * dragDegreesPerPixel, engine::Vector3(0, 1, 0)) * t->rotation());
    }
}

void SkinPage::Close() {
    if (auto* ui = Shared::IUIPort::Instance()) ui->OpenMainPage();
}

void SkinPage::Hide() {
    if (auto* root = mainView.Get()) root->SetActive(false);
    // A try-on ends with the page: the spy plays on in a skin the player owns.
    auto* e = FindEquipment();
    auto* eng = engine::Engine::Current();
    auto* inventory = eng ? eng->FindObjectOfType<Inventories::Inventory>() : nullptr;
    if (e && inventory && !wornWhileOpen.empty()) {
        auto worn = e->GetItemInSlot(Inventories::EquipLocation::SkinSuit);
        // Ownership is checked at closing time, so a skin bought while the page was open stays on.
        // Otherwise the list is walked from the newest: with A owned, then B and C tried on, it
        // passes C and B and puts A back.
        if (worn && !inventory->HasItem(worn)) {
            for (auto it = wornWhileOpen.rbegin(); it != wornWhileOpen.rend(); ++it) {
                auto skin = std::dynamic_pointer_cast<Inventories::EquipableItem>(*it);
                if (skin && inventory->HasItem(skin)) {
                    e->AddItem(Inventories::EquipLocation::SkinSuit, skin);
                    break;
                }
            }
        }
    }
    wornWhileOpen.clear();
}

// Compares pointers, not names, so a second copy of the same asset would not be found.
int32_t SkinPage::GetIndexByData(const std::shared_ptr<Inventories::InventoryItem>& item) const {
    if (!item) return -1;
    for (size_t i = 0; i < stockConfig.size(); ++i)
        if (stockConfig[i].item == item) return int32_t(i);
    return -1;
}

// An item that is not an EquipableItem fails the cast and leaves the worn skin unchanged.
void SkinPage::Wear(StockItemConfig& entry) {
    auto skin = std::dynamic_pointer_cast<Inventories::EquipableItem>(entry.item);
    if (auto* e = FindEquipment(); e && skin) e->AddItem(Inventories::EquipLocation::SkinSuit, skin);
}

void SkinPage::OnDataSelected1(StockItemConfig* data) {
    if (!data || !data->item) return;
    engine::Log::Info("当前选择：" + data->item->name);
    Wear(*data);
    wornWhileOpen.push_back(data->item);
    if (auto* preview = aUI.Get()) {
        preview->SetSkinSuiteConfig(std::dynamic_pointer_cast<Inventories::SkinSuiteConfig>(data->item));
        engine::Ref<AvatarUI> weak(preview);
        // The reference is passed as a parameter because parameters are copied into the
        // coroutine's frame, while captures would die with the temporary lambda. It is checked
        // again after the wait, as the preview may be gone by then.
        StartCoroutine([](engine::Ref<AvatarUI> p) -> engine::Routine {
            co_await engine::EndOfFrame();
            if (auto* avatar = p.Get())
                if (auto* animator = avatar->gameObject()->GetComponentInChildren<engine::Animator>())
                    animator->SetTrigger(kDance);
        }(weak));
    }
}

void SkinPage::ActivateSkinByIndex(int32_t idx) {
    if (idx < 0 || idx >= int32_t(stockConfig.size())) {
        engine::Log::Warning("skin shop: no stock entry at position " + std::to_string(idx) + " (the list has " +
                             std::to_string(stockConfig.size()) + "); nothing granted");
        return;
    }
    StockItemConfig& entry = stockConfig[size_t(idx)];
    auto* e = engine::Engine::Current();
    auto* inventory = e ? e->FindObjectOfType<Inventories::Inventory>() : nullptr;
    // A skin already held is not added a second time, but it is still worn below.
    if (inventory && entry.item && !inventory->HasItem(entry.item)) inventory->AddToFirstEmptySlot(entry.item, 1);
    Wear(entry);
}

void SkinPage::ActivateSkinByName(const std::string& sName) {
    for (size_t i = 0; i < stockConfig.size(); ++i)
        if (stockConfig[i].sName() == sName) return ActivateSkinByIndex(int32_t(i));
}

// endIdx is exclusive and capped at the list size: with 10 entries, 2 and -1 cover positions 2 to
// 9, and so do 2 and 50. The returned pointers refer to stockConfig and last only as long as its
// storage does.
std::vector<StockItemConfig*> SkinPage::GetNotRecommendSkinSuitConfigs(int32_t startIdx, int32_t endIdx) {
    std::vector<StockItemConfig*> out;
    const int32_t n = int32_t(stockConfig.size());
    const int32_t end = endIdx < 0 ? n : std::min(endIdx, n);
    for (int32_t i = std::max(startIdx, 0); i < end; ++i) {
        StockItemConfig& entry = stockConfig[size_t(i)];
        if (!entry.HasItem() && !entry.HasRecommend) out.push_back(&entry);
    }
    return out;
}

// Clears the flag on owned entries too; GetNotRecommendSkinSuitConfigs still leaves those out
// through HasItem.
void SkinPage::ReSetNotActivedSkinSuitConfigsRecommend() {
    for (auto& entry : stockConfig) entry.HasRecommend = false;
}

// Writes one map per entry in stock order, with no item name, so reordering the stock would hand
// saved counters to other skins. Ownership is not part of this state.
Saving::SaveValue SkinPage::CaptureState() {
    Saving::SaveValue list = Saving::SaveValue::List();
    for (const auto& entry : stockConfig) {
        Saving::SaveValue map = Saving::SaveValue::Map();
        map.Set(kADCount, Saving::SaveValue(entry.ADCount));
        map.Set(kHasRecommend, Saving::SaveValue(entry.HasRecommend));
        map.Set(kLocked, Saving::SaveValue(entry.Locked));
        list.Add(std::move(map));
    }
    return list;
}

// Matches saved entries to the stock by position. With 8 saved and 10 in stock, the last two keep
// their values; surplus saved entries are ignored. A negative video count becomes 0.
void SkinPage::RestoreState(const Saving::SaveValue& state) {
    if (!state.IsSequence()) {
        engine::Log::Warning("skin shop: the saved state is not a list; the shop keeps its authored state");
        return;
    }
    const auto& saved = state.Elements();
    for (size_t i = 0; i < saved.size() && i < stockConfig.size(); ++i) {
        StockItemConfig& entry = stockConfig[i];
        // A field of the wrong kind keeps the entry's value; the others still apply.
        if (auto* v = saved[i].Find(kADCount); v && v->GetInt()) entry.ADCount = std::max(0, *v->GetInt());
        if (auto* v = saved[i].Find(kHasRecommend); v && v->GetBool()) entry.HasRecommend = *v->GetBool();
        if (auto* v = saved[i].Find(kLocked); v && v->GetBool()) entry.Locked = *v->GetBool();
    }
}

}  // namespace VantorGame::UI
