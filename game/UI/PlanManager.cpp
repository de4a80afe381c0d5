#include "game/UI/PlanManager.h"

#include "game/Services/IronManager.h"
#include "game/Shared/SingleInstance.h"
#include "game/UI/UIEnterExtend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"

namespace VantorGame::UI {
using Instances = Tarnix::Shared::SingleInstance<PlanManager>;

PlanManager::~PlanManager() = default;

PlanManager* PlanManager::Instance() { return Instances::Get(); }

void PlanManager::Reflect(engine::Reflector& r) {
    r.Field("_EnterExtend", _EnterExtend);
    r.Field("_RewardBox", _RewardBox);
    r.Field("_Flop", _Flop);
    r.Field("_Roulette", _Roulette);
    r.Field("_GameOnline", _GameOnline);
}

namespace {
template <class T>
void Hide(const engine::Ref<T>& page) {
    if (T* p = page.Get()) p->gameObject()->SetActive(false);
}
}  // namespace

void PlanManager::Awake() {
    Instances::Publish(this);
    Hide(_RewardBox);
    Hide(_Flop);
    Hide(_Roulette);
    Hide(_GameOnline);
}

void PlanManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(_callback), std::move(actionFail));
}

void PlanManager::ShowChaping() {
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

}  // namespace VantorGame::UI
