/*
 * Instantiates the persistent template from Awake and marks it to outlive scene changes.
 * SpawnPersistentObjects sets the same hasSpawned flag, so a spawner that wakes after it adds no
 * second set.
 */
#include "game/Core/PeristentObjectSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"

namespace VantorGame::Core {

Shared::PerRun<bool> PeristentObjectSpawner::hasSpawned{false};

void PeristentObjectSpawner::Reflect(engine::Reflector& r) { r.Field("persistentObjectPrefab", persistentObjectPrefab); }

void PeristentObjectSpawner::Awake() {
    if (hasSpawned) return;
    if (!persistentObjectPrefab) {
        engine::Log::Error("PeristentObjectSpawner on " + gameObject()->name + " has no persistentObjectPrefab");
        return;
    }
    engine::Engine* eng = gameObject()->GetEngine();
    engine::GameObject* root = persistentObjectPrefab->Instantiate(*eng, nullptr);
    if (!root) return;
    eng->MarkPersistent(root);
    // Set only on success, so after a missing or failed template a later spawner can still try.
    hasSpawned = true;
}

}  // namespace VantorGame::Core
