#include "game/Pickups/TriggerDropper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Core/Const.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Pickups/ItemDropper.h"
#include "game/Shared/IUIPort.h"

namespace VantorGame::Pickups {

void TriggerDropper::Reflect(engine::Reflector& r) {
    r.Field("dropType", dropType);
    r.Field("dropper", dropper);
    r.Field("item", item);
    r.Field("eventType", eventType);
}

void TriggerDropper::OnTriggerEnter(engine::Component* other) {
    if (fired || !other || !other->gameObject()->CompareTag(Core::Const::PlayerTag)) return;
    // Once only, even when the player's colliders enter several times this frame.
    fired = true;
    if (dropType == DropType::Event) {
        DropEvent();
    } else if (auto* d = dropper.Get()) {
        d->DropItem(item, 1);
    } else {
        engine::Log::Error("TriggerDropper " + gameObject()->name + " has no dropper: nothing dropped");
    }
    gameObject()->GetEngine()->Destroy(gameObject());
}

void TriggerDropper::DropEvent() {
    if (eventType != EventType::RecommendSkinSuite) return;
    auto* ui = Shared::IUIPort::Instance();
    if (!ui) return;
    // Whatever the answer, the game's music comes back (the offer plays its own); the UI is
    // looked up again, as it may have gone with its scene by then.
    ui->ShowSkinSuiteUI([](bool) {
        if (auto* now = Shared::IUIPort::Instance()) now->PlayGameMusic();
    });
}

}  // namespace VantorGame::Pickups
