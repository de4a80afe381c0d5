#include "game/UI/PlanManager.h"

#include "game/Services/IronManager.h"
#include "engine/core/Ref.h"

namespace VantorGame::UI {
namespace {
engine::Ref<PlanManager> instance;
}  // namespace

PlanManager::~PlanManager() = default;

PlanManager* PlanManager::Instance() { return instance.Get(); }

void PlanManager::Awake() { instance = engine::Ref<PlanManager>(this); }

void PlanManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(_callback), std::move(actionFail));
}

void PlanManager::ShowChaping() {
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

}  // namespace VantorGame::UI
