#include "app/DemoScene.h"

#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"

namespace vantor {

bool LoadDemoScene(engine::Engine& engine) {
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    // Pictures and sounds resolve against the same folder as the scene files.
    engine::UseAssetsRoot(assets, assets.Root().empty() ? engine::FindAssetsRoot("") : assets.Root());
    auto* scenes = engine.GetSubsystem<engine::SceneManager>();
    if (!scenes) scenes = engine.AddSubsystem<engine::SceneManager>(engine, &assets);
    return scenes->LoadScene(DemoSceneName);
}

}  // namespace vantor
