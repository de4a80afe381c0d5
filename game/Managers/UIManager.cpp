#include "game/Managers/UIManager.h"

#include "game/UI/AimIcon.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace VantorGame::Managers {
namespace {
UIManager* instance = nullptr;
}

UIManager::UIManager() = default;
UIManager::~UIManager() {
    if (instance == this) instance = nullptr;
}

UIManager* UIManager::Instance() { return instance; }

void UIManager::Reflect(engine::Reflector& r) {
    r.Field("OnRevive", OnRevive);
    r.Field("OnGiveUp", OnGiveUp);
    r.Field("gamePage", gamePage);
    r.Field("aimIconPrefab", aimIconPrefab);
    r.Method("ShowReviveUI", &UIManager::ShowReviveUI);
    r.Method("ResumeGame", &UIManager::ResumeGame);
    r.Method("PlaySound", &UIManager::PlaySound);
}

void UIManager::Awake() {
    instance = this;
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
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

void UIManager::PlaySound(const std::string& sName) {
    const std::string path = "Audios/" + sName;
    auto* audio = engine::AudioSystem::Current();
    auto clip = audio ? audio->LoadClip(path) : nullptr;
    if (!clip) {
        engine::Log::Error("音频在Resource中不存在,请检查音频资源--path" + path);
        return;
    }
    if (!soundSource) {
        auto* source = gameObject()->GetComponent<engine::AudioSource>();
        if (!source) {
            source = gameObject()->AddComponent<engine::AudioSource>();
            source->SetPlayOnAwake(false);
        }
        soundSource = engine::Ref<engine::AudioSource>(source);
    }
    soundSource->PlayOneShot(clip);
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

}  // namespace VantorGame::Managers
