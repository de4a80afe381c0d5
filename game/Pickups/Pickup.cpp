#include "game/Pickups/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/Core/Const.h"
#include "game/Effects/FlyToPlayerPickup2.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"

namespace VantorGame::Pickups {

void Pickup::Reflect(engine::Reflector& r) {
    r.Field("item", item);
    r.Field("number", number);
    r.Field("onPickedUp", onPickedUp);
    r.Method("PickupItem", &Pickup::CollectFromEvent);
}

void Pickup::Awake() { FindInventory(); }

Inventories::Inventory* Pickup::FindInventory() {
    if (auto* inv = inventory.Get()) return inv;
    if (engine::GameObject* player = gameObject()->GetEngine()->FindWithTag(Core::Const::PlayerTag))
        inventory = engine::Ref<Inventories::Inventory>(player->GetComponent<Inventories::Inventory>());
    return inventory.Get();
}

void Pickup::Setup(std::shared_ptr<Inventories::InventoryItem> newItem, int32_t newNumber) {
    item = std::move(newItem);
    number = item && item->IsStackable() ? newNumber : 1;
}

bool Pickup::PickupItem() {
    // Two touches in one frame must not pay twice: the object goes only at the frame's end.
    if (collected) return false;
    Inventories::Inventory* inv = FindInventory();
    if (!inv || !item) return false;
    if (!inv->AddToFirstEmptySlot(item, number)) return false;
    collected = true;
    gameObject()->GetEngine()->Destroy(gameObject());
    onPickedUp.Invoke();
    return true;
}

void Pickup::OnTriggerEnter(engine::Component* other) {
    if (!other || !other->gameObject()->CompareTag(Core::Const::PlayerTag)) return;
    // A pickup with a collect burst is collected when its coins have reached the spy. The
    // burst runs once; touching a pickup left behind (no room then) collects it at once.
    if (auto* burst = GetComponent<Effects::FlyToPlayerPickup2>()) {
        if (!burst->enabled()) {
            burst->SetEnabled(true);
            return;
        }
        if (!burst->Finished()) return;
    }
    PickupItem();
}

}  // namespace VantorGame::Pickups
