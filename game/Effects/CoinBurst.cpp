/*
 * Throws a burst of effect objects from the owner one at a time, each hopping to a landing point
 * before it flies to the player, and reports the end of the burst once. Enabling starts the Spray
 * coroutine, which gives each object a callback that leads to Arrived. `objs` and `spawning`
 * together tell whether the burst is over, and `finished` keeps BurstEnded to a single call
 * whichever of Spray, Arrived and FinishNow gets there first.
 */
#include "game/Effects/CoinBurst.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "game/Core/Const.h"
#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Effects {

namespace {
constexpr float kSpawnInterval = 0.05f;
}

// Around an origin of (0, 0, 0) the first offset lands with x and z between 0.8 and 1.2. The
// jitter leaves the height alone, so y stays 0.5 above the origin.
engine::Vector3 LandingPoint(engine::Random& random, const engine::Vector3& origin) {
    static const engine::Vector3 kOffsets[3] = {{1, 0.5f, 1}, {-1, 0.5f, -1}, {-1, 0.5f, 1}};
    engine::Vector3 p = origin + kOffsets[random.Range(0, 3)];
    p.x += random.Range(-0.2f, 0.2f);
    p.z += random.Range(-0.2f, 0.2f);
    return p;
}

engine::GameObject* SpawnTumbling(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position) {
    engine::Engine* eng = engine::Engine::Current();
    if (!prefab || !eng) return nullptr;
    engine::Random& random = eng->random;
    const float x = random.Range(1.0f, 360.0f);
    const float y = random.Range(1.0f, 360.0f);
    const float z = random.Range(1.0f, 360.0f);
    return prefab->Instantiate(*eng, position, engine::math::Euler(x, y, z));
}

void HopThenFlyToPlayer(engine::GameObject* obj, const engine::Vector3& origin, std::function<void()> arrived) {
    engine::Engine* eng = engine::Engine::Current();
    engine::Random& random = eng->random;
    const engine::Vector3 landing = LandingPoint(random, origin);
    const float duration = random.Range(1.0f, 2.0f);
    const float height = random.Range(1.0f, 2.0f);
    engine::Ref<engine::GameObject> ref(obj);
    Tarnix::Shared::TarnixUtils::ThrowTargetTo(
        obj ? obj->transform() : nullptr, origin + engine::math::Up, landing,
        [ref, arrived = std::move(arrived)]() mutable {
            // The player is looked up when the hop ends, not when it starts, so the second flight
            // aims at whatever carries the tag by then.
            engine::GameObject* player = engine::Engine::Current()->FindWithTag(Core::Const::PlayerTag);
            engine::GameObject* o = ref.Get();
            Tarnix::Shared::TarnixUtils::ThrowTargetTo<int>(
                o ? o->transform() : nullptr, player ? player->transform() : nullptr,
                [arrived = std::move(arrived)](int) {
                    if (arrived) arrived();
                },
                0);
        },
        duration, height, engine::Ease::Linear);
}

void CoinBurst::Reflect(engine::Reflector& r) {
    r.Field("effectCount", effectCount);
    r.Field("effectPrefab", effectPrefab);
}

void CoinBurst::OnEnable() {
    // `started` is not reset, so disabling and enabling the object again does not begin a second
    // burst.
    if (started) return;
    started = true;
    StartCoroutine(Spray());
}

engine::Routine CoinBurst::Spray() {
    // Raised before the first spawn, so an early arrival that empties `objs` cannot end the burst
    // while more objects are due. 15 objects at 0.05 s take about 0.75 s to spawn, 40 take about 2
    // s, longer than the shortest hop.
    spawning = true;
    // A fractional count rounds up: 2.5 runs for 2.5, 1.5 and 0.5, giving three objects. Zero or
    // less spawns none.
    for (float n = effectCount; n > 0; n -= 1) {
        const engine::Vector3 origin = transform()->position();
        engine::GameObject* obj = SpawnTumbling(effectPrefab, origin);
        if (obj) objs.emplace_back(obj);
        engine::Ref<CoinBurst> self(this);
        engine::Ref<engine::GameObject> ref(obj);
        HopThenFlyToPlayer(obj, origin, [self, ref] {
            // With the burst gone there is no Arrived to remove the object, so the callback
            // destroys it itself.
            if (CoinBurst* me = self.Get()) me->Arrived(ref.Get());
            else if (engine::GameObject* o = ref.Get()) engine::Destroy(o);
        });
        co_await engine::WaitForSeconds{kSpawnInterval};
    }
    spawning = false;
    // Nothing was in flight (no effect object at all): the burst is over already.
    if (objs.empty() && !finished) {
        finished = true;
        BurstEnded();
    }
}

void CoinBurst::FinishNow() {
    if (finished || !started) return;
    // Spawning stops before the list is emptied, so Spray cannot add to it afterwards. The stopped
    // coroutine no longer reaches its own reset of `spawning`, hence the one here.
    StopAllCoroutines();
    spawning = false;
    for (auto& o : objs)
        if (engine::GameObject* go = o.Get()) engine::Destroy(go);
    objs.clear();
    // Set before BurstEnded, so a FinishNow called from inside it returns at once, and an arrival
    // reported later does not end the burst again.
    finished = true;
    BurstEnded();
}

void CoinBurst::Arrived(engine::GameObject* obj) {
    // References to objects that are already gone are dropped too, so one lost in flight does not
    // hold the burst open at the next arrival.
    std::erase_if(objs, [obj](const engine::Ref<engine::GameObject>& o) { return !o || o.Get() == obj; });
    if (obj) engine::Destroy(obj);
    // A long burst can have its first objects home before the last is spawned.
    if (objs.empty() && !spawning && !finished) {
        finished = true;
        BurstEnded();
    }
}

}  // namespace VantorGame::Effects
