#include "game/UI/PlanManager.h"

#include "game/Services/IronManager.h"
#include "game/Shared/SingleInstance.h"

namespace VantorGame::UI {
using Instances = Tarnix::Shared::SingleInstance<PlanManager>;

PlanManager::~PlanManager() = default;

PlanManager* PlanManager::Instance() { return Instances::Get(); }

void PlanManager::Awake() { Instances::Publish(this); }

void PlanManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(_callback), std::move(actionFail));
}

void PlanManager::ShowChaping() {
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

}  // namespace VantorGame::UI
