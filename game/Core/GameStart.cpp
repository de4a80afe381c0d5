#include "game/Core/GameStart.h"

#include "game/Core/PeristentObjectSpawner.h"
#include "game/Levels/LevelsManager.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Levels/SavingWrapper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"

namespace VantorGame::Core {

engine::GameObject* SpawnPersistentObjects(engine::Engine& engine) {
    if (auto* existing = Levels::LevelsManager::Instance()) {
        engine::GameObject* root = existing->gameObject();
        while (root->Parent()) root = root->Parent();
        return root;
    }
    std::vector<engine::LoadError> errors;
    auto prefab = engine::AssetDatabase::Current().LoadPrefab("prefabs/PersistentObjects", &errors);
    if (!prefab) {
        for (auto& e : errors) engine::Log::Error(e.ToString());
        engine::Log::Error("cannot create the persistent objects: prefabs/PersistentObjects is missing or broken");
        return nullptr;
    }
    engine::GameObject* root = prefab->Instantiate(engine, nullptr);
    if (root) {
        engine.MarkPersistent(root);
        PeristentObjectSpawner::hasSpawned = true;
    }
    // The language data is read here, with the rest of the start-up, rather than by the
    // first text shown in the first frame of the first level.
    Localization::LocalizationManager::GetInstance();
    return root;
}

bool StartAtLevel(engine::Engine& engine, int32_t levelNumber) {
    SpawnPersistentObjects(engine);
    auto* levels = Levels::LevelsManager::Instance();
    if (!levels) {
        engine::Log::Error("no LevelsManager among the persistent objects: cannot load level " +
                           std::to_string(levelNumber));
        return false;
    }
    // Through the scene flow when it is there, so the level gets the saved state and
    // quitting saves it.
    if (auto* wrapper = engine.FindObjectOfType<Levels::SavingWrapper>())
        wrapper->StartLevel(levelNumber);
    else
        levels->StartCoroutine(levels->LoadLevelAsync(levelNumber));
    return true;
}

}  // namespace VantorGame::Core
