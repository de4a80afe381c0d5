/*
 * Lays a level's designed pickups once per save. Start launches a routine that waits out a scene
 * change and then calls PlaceDrops; RestoreState and PlaceDrops share the placed flag, so a
 * restore that comes first turns the later placement into a no-op.
 */
#include "game/Pickups/PresetDropper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Levels/SavingWrapper.h"

namespace VantorGame::Pickups {

void PresetDrop::Reflect(engine::Reflector& r) {
    r.Field("item", item);
    r.Field("number", number);
    r.Field("offset", offset);
}

void PresetDropper::Reflect(engine::Reflector& r) {
    r.Field("drops", drops);
    r.Method("PlaceDrops", &PresetDropper::PlaceDrops);
}

void PresetDropper::Start() { StartCoroutine(PlaceAfterRestore()); }

engine::Routine PresetDropper::PlaceAfterRestore() {
    // The scene flow restores a level after its objects have started: wait for that, or
    // the designed drops would be laid beside the restored ones.
    co_await engine::NextFrame{};
    engine::Engine* eng = gameObject()->GetEngine();
    for (;;) {
        // Looked up afresh each frame; having no wrapper ends the wait just as a finished scene
        // change does.
        auto* wrapper = eng->FindObjectOfType<Levels::SavingWrapper>();
        if (!wrapper || !wrapper->IsChangingScene()) break;
        co_await engine::NextFrame{};
    }
    PlaceDrops();
}

void PresetDropper::RestoreState(const Saving::SaveValue& state) {
    placed = true;
    ItemDropper::RestoreState(state);
}

void PresetDropper::PlaceDrops() {
    if (placed) return;
    placed = true;
    const engine::Vector3 origin = gameObject()->transform()->position();
    // The offset is added along world axes, ignoring the dropper's rotation: origin (10, 0, 5)
    // with offset (2, 0, 0) gives (12, 0, 5).
    for (const PresetDrop& d : drops) SpawnPickup(d.item, origin + d.offset, d.number);
}

}  // namespace VantorGame::Pickups
