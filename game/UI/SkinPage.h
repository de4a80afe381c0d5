#pragma once
// The skin shop page: the stock list (positions are the skin indices other features
// grant by), the grid, the try-on of a picked entry, and the saved per-entry counters.
#include <string>
#include <vector>

#include "game/Saving/ISaveable.h"
#include "game/UI/StockItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class EventTrigger;
class GameObject;
class Prefab;
struct PointerEventData;
}

namespace VantorGame::Inventories {
class Equipment;
}

namespace VantorGame::UI {

class AvatarUI;
class RotatePlayerUI;
class SkinView;

class SkinPage final : public engine::Component, public Saving::ISaveable {
public:
    engine::Ref<SkinView> skinView;
    engine::Ref<AvatarUI> aUI;
    engine::Ref<engine::GameObject> mainView;
    std::vector<StockItemConfig> stockConfig;
    /// The preview's stage (camera, AvatarUI, RotatePlayerUI), made on first show when
    /// `aUI` is not set; it stands far from the level, as its camera sees only it.
    std::shared_ptr<engine::Prefab> stagePrefab;
    /// The preview picture's pointer events: a drag turns the model.
    engine::Ref<engine::EventTrigger> previewTouch;
    /// Degrees the model turns per pixel dragged.
    float dragDegreesPerPixel = 0.5f;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    void Show();
    /// Closes the page; a skin tried on but not owned gives way to the owned one worn last.
    void Hide();
    /// Position of the first entry holding `item`, -1 if none.
    int32_t GetIndexByData(const std::shared_ptr<Inventories::InventoryItem>& item) const;
    /// The player picked an entry (also a not-owned one, as a try-on): wear it.
    void OnDataSelected1(StockItemConfig* data);
    /// Grants and wears the skin at stock position `idx`; outside the list it logs and grants nothing.
    void ActivateSkinByIndex(int32_t idx);
    /// Grants and wears the first entry whose asset name is `sName`; nothing if none.
    void ActivateSkinByName(const std::string& sName);
    /// Not-owned entries never offered yet, at positions startIdx up to endIdx (-1: the end).
    std::vector<StockItemConfig*> GetNotRecommendSkinSuitConfigs(int32_t startIdx = 0, int32_t endIdx = -1);
    void ReSetNotActivedSkinSuitConfigsRecommend();
    /// The preview's turn buttons (held: turn; released: stop).
    void TurnLeft();
    void TurnRight();
    void StopTurn();
    /// The back button: returns to the main page.
    void Close();
    /// The preview (its stage made now if it was not yet): the skin offer shows its skin
    /// through it too. Null when the page has neither `aUI` nor `stagePrefab`.
    AvatarUI* Preview();

    Saving::SaveValue CaptureState() override;
    void RestoreState(const Saving::SaveValue& state) override;

    bool IsInit = false;

private:
    Inventories::Equipment* FindEquipment();
    void Wear(StockItemConfig& entry);
    void ClickSound();
    void OnPreviewDrag(const engine::PointerEventData& e);
    RotatePlayerUI* Rotator() const;
    engine::Ref<Inventories::Equipment> equipment;
    /// The skins worn since the page opened, oldest first: leaving after trying on one not
    /// owned puts back the latest of them that is owned.
    std::vector<std::shared_ptr<Inventories::InventoryItem>> wornWhileOpen;
};

}  // namespace VantorGame::UI
