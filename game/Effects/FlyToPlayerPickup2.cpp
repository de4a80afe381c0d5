#include "game/Effects/FlyToPlayerPickup2.h"

#include <memory>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/Core/Const.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Pickups/Pickup.h"
#include "game/Shared/IPlayState.h"
#include "game/Shared/IUIPort.h"

namespace VantorGame::Effects {

void FlyToPlayerPickup2::Awake() { pickup = engine::Ref<Pickups::Pickup>(GetComponent<Pickups::Pickup>()); }

void FlyToPlayerPickup2::OnEnable() {
    const bool first = !Running() && !Finished();
    CoinBurst::OnEnable();
    // The pickup has turned into its coins: its own look waits for the result.
    if (first && Running()) ShowLook(false);
}

void FlyToPlayerPickup2::Update() {
    // The level ended with coins still on their way: they count at once, before the
    // result pages save the game and move on.
    if (!Running()) return;
    auto* play = Shared::IPlayState::Instance();
    if (play && play->IsGameOver() != Shared::GameOver::Running) FinishNow();
}

void FlyToPlayerPickup2::ShowLook(bool visible) {
    for (auto* mesh : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) mesh->SetEnabled(visible);
}

void FlyToPlayerPickup2::runComplete() {
    Pickups::Pickup* p = pickup.Get();
    if (!p) return;
    const auto& item = p->GetItem();
    if (std::dynamic_pointer_cast<Inventories::CurrencyItem>(item)) {
        if (auto* ui = Shared::IUIPort::Instance()) {
            engine::GameObject* player = gameObject()->GetEngine()->FindWithTag(Core::Const::PlayerTag);
            std::ostringstream price;
            price << item->GetPrice();
            ui->ShowMoneyBubbleTextAt(player ? player->transform()->position() : transform()->position(),
                                      " + " + price.str());
        }
    }
    if (!p->PickupItem()) ShowLook(true);
}

void MoneyFlyToPlayer::Reflect(engine::Reflector& r) {
    CoinBurst::Reflect(r);
    r.Field("OnComplete", OnComplete);
}

}  // namespace VantorGame::Effects
