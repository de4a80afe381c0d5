#include "Managers/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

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
    r.Method("ShowReviveUI", &UIManager::ShowReviveUI);
    r.Method("ResumeGame", &UIManager::ResumeGame);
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

}  // namespace VantorGame::Managers
