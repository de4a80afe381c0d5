#include "game/UI/PlanManager.h"

#include "game/Services/IronManager.h"
#include "game/Shared/SingleInstance.h"
#include "game/UI/UIEnterExtend.h"
#include "engine/core/Reflect.h"

namespace VantorGame::UI {
using Instances = Tarnix::Shared::SingleInstance<PlanManager>;

PlanManager::~PlanManager() = default;

void PlanManager::Reflect(engine::Reflector& r) { r.Field("_EnterExtend", _EnterExtend); }

PlanManager* PlanManager::Instance() { return Instances::Get(); }

void PlanManager::Awake() { Instances::Publish(this); }

void PlanManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(_callback), std::move(actionFail));
}

void PlanManager::ShowChaping() {
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

}  // namespace VantorGame::UI
