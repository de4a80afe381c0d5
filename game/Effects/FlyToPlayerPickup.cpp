/*
 * Flies a single effect object to the player and, on its arrival, raises OnComplete and removes
 * the pickup's own object. OnEnable picks the route once: straight there through MovePickup, or
 * through JumpTo with the hop shared with the coin burst. Both routes end in runComplete2.
 */
#include "game/Effects/FlyToPlayerPickup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "game/Core/Const.h"
#include "game/Effects/CoinBurst.h"
#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Effects {

void FlyToPlayerPickup::Reflect(engine::Reflector& r) {
    r.Field("fType", fType);
    r.Field("effectPrefab", effectPrefab);
    r.Field("OnComplete", OnComplete);
}

void FlyToPlayerPickup::OnEnable() {
    if (started) return;
    started = true;
    // Any value other than JumpTo takes the direct flight.
    if (fType == FlyToType::JumpTo) JumpTo();
    else MovePickup();
}

void FlyToPlayerPickup::MovePickup() {
    engine::GameObject* obj = SpawnTumbling(effectPrefab, transform()->position());
    engine::GameObject* player = gameObject()->GetEngine()->FindWithTag(Core::Const::PlayerTag);
    engine::Ref<FlyToPlayerPickup> self(this);
    engine::Ref<engine::GameObject> ref(obj);
    Tarnix::Shared::TarnixUtils::ThrowTargetTo<int>(
        obj ? obj->transform() : nullptr, player ? player->transform() : nullptr,
        [self, ref](int) {
            // The component is looked up again on arrival; if it has gone by then, OnComplete is
            // not raised.
            if (auto* me = self.Get()) me->runComplete2(ref.Get());
        },
        0);
}

void FlyToPlayerPickup::JumpTo() {
    const engine::Vector3 origin = transform()->position();
    engine::GameObject* obj = SpawnTumbling(effectPrefab, origin);
    engine::Ref<FlyToPlayerPickup> self(this);
    engine::Ref<engine::GameObject> ref(obj);
    HopThenFlyToPlayer(obj, origin, [self, ref] {
        if (auto* me = self.Get()) me->runComplete2(ref.Get());
    });
}

void FlyToPlayerPickup::runComplete2(engine::GameObject* obj) {
    if (obj) engine::Destroy(obj);
    OnComplete.Invoke();
    // The own object goes last, after OnComplete's listeners have been called.
    engine::Destroy(gameObject());
}

}  // namespace VantorGame::Effects
