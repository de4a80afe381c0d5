#include "game/Managers/UIManager.h"

#include "game/Audios/AudioClips.h"
#include "game/Audios/MusicManager.h"
#include "game/Levels/LevelsManager.h"

#include "game/Inventories/Purse.h"
#include "game/Shared/SingleInstance.h"
#include "game/UI/AimIcon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace VantorGame::Managers {
using Instances = Tarnix::Shared::SingleInstance<UIManager>;

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

UIManager* UIManager::Instance() { return Instances::Get(); }

}  // namespace VantorGame::Managers

namespace VantorGame::Shared {
IUIPort* IUIPort::Instance() { return Managers::UIManager::Instance(); }
}  // namespace VantorGame::Shared

namespace VantorGame::Managers {

void UIManager::Reflect(engine::Reflector& r) {
    r.Field("OnRevive", OnRevive);
    r.Field("OnGiveUp", OnGiveUp);
    r.Field("gamePage", gamePage);
    r.Field("aimIconPrefab", aimIconPrefab);
    r.Field("mainUI", mainUI);
    r.Field("bubbleMoneyPrefab", bubbleMoneyPrefab);
    r.Field("bubbleTipsPrefab", bubbleTipsPrefab);
    r.Method("ShowReviveUI", &UIManager::ShowReviveUI);
    r.Method("ResumeGame", &UIManager::ResumeGame);
    r.Method("PlaySound", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::PlaySound));
    r.Method("PlayBtnSound", &UIManager::PlayBtnSound);
    r.Method("PlayMusic", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::PlayMusic));
    r.Method("PlayGameMusic", &UIManager::PlayGameMusic);
}

void UIManager::Awake() {
    Instances::Publish(this);
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
}

void UIManager::Start() {
    // The level's music starts with its interface (the page states take this over).
    PlayGameMusic();
}

void UIManager::ShowReviveUI() {
    if (fsm) fsm->Fire("RevivePage");
}

void UIManager::ResumeGame() {
    if (fsm) fsm->Fire("Resume");
}

void UIManager::ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses) {
    branchAction = std::move(action);
    branchPoses = std::move(poses);
    if (fsm) fsm->Fire("BranchPage");
}

std::function<void(int32_t)> UIManager::TakeBranchAction() {
    auto action = std::move(branchAction);
    branchAction = nullptr;
    return action;
}

void UIManager::PlayBtnSound() { PlaySound(Audios::Clips::kButton); }

void UIManager::PlaySound(const std::string& sName) {
    if (auto* m = Audios::MusicManager::Instance()) m->PlaySound(Audios::MusicManager::ClipPath(sName));
}

void UIManager::PlaySound(const std::string& sName, float /*volume*/, float /*pitch*/) { PlaySound(sName); }

void UIManager::PlayMusic(const std::string& sName, bool isLoop) {
    if (auto* m = Audios::MusicManager::Instance()) m->PlayMusic(Audios::MusicManager::ClipPath(sName), isLoop);
}

void UIManager::PlayGameMusic() {
    bool boss = Levels::LevelsManager::Instance() && Levels::LevelsManager::IsBossLevel();
    PlayMusic(boss ? Audios::Clips::kBossMusic : Audios::Clips::kLevelMusic, true);
}

void UIManager::Play3dSound(const std::string& sName, engine::Vector3 pos) {
    if (auto* m = Audios::MusicManager::Instance()) m->Play3dSound(Audios::MusicManager::ClipPath(sName), pos);
}

void UIManager::ShowAimIconAt(engine::Transform* target) {
    if (aimIconObj) engine::Destroy(aimIconObj.Get());
    aimIconObj.Reset();
    if (!target || !aimIconPrefab) return;
    engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, target->position() + engine::math::Up);
    auto* marker = aimIconPrefab->Instantiate(*engine::Engine::Current(), engine::Vector3(screen, 0),
                                              engine::Quaternion(1, 0, 0, 0), gamePage.Get());
    if (!marker) return;
    aimIconObj = engine::Ref<engine::GameObject>(marker);
    if (auto* aim = marker->GetComponent<UI::AimIcon>()) aim->SetTarget(target);
}

void UIManager::ShowMoneyBubbleTextAt(engine::Vector3 worldPos, const std::string& text) {
    PlaySound(Audios::Clips::kMoney);
    ShowBubbleTextAt(bubbleMoneyPrefab, worldPos, text);
}

void UIManager::ShowTipsBubbleTextAt(engine::Vector3 worldPos, const std::string& text) {
    ShowBubbleTextAt(bubbleTipsPrefab, worldPos, text);
}

void UIManager::ShowTipsBubbleTextAtCenter(const std::string& text) { ShowBubbleTextAtCenter(bubbleTipsPrefab, text); }

namespace {
void PlaceBubble(const std::shared_ptr<engine::Prefab>& bubble, engine::Vector3 screen, engine::Transform* parent,
                 const std::string& text) {
    if (!bubble) return;
    auto* shown = bubble->Instantiate(*engine::Engine::Current(), screen, engine::Quaternion(1, 0, 0, 0), parent);
    if (!shown) return;
    if (auto* label = shown->GetComponentInChildren<engine::Text>()) label->text = text;
    engine::Destroy(shown, 1.0f);
}
}  // namespace

void UIManager::ShowBubbleTextAt(const std::shared_ptr<engine::Prefab>& bubble, engine::Vector3 worldPos,
                                 const std::string& text) {
    engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, worldPos);
    PlaceBubble(bubble, engine::Vector3(screen, 0), mainUI.Get(), text);
}

void UIManager::ShowBubbleTextAtCenter(const std::shared_ptr<engine::Prefab>& bubble, const std::string& text) {
    // Halved in whole pixels, as the bubble's layout expects.
    engine::Vector3 centre(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2), 0);
    PlaceBubble(bubble, centre, mainUI.Get(), text);
}

void UIManager::ShowAddMoneyEffect(int32_t money) {
    // The flying-coins burst towards the balance joins here once the collect effect exists.
    if (auto* purse = gameObject()->GetEngine()->FindObjectOfType<Inventories::Purse>())
        purse->UpdateCount(float(money));
    PlaySound(Audios::Clips::kMoney);
}

}  // namespace VantorGame::Managers
