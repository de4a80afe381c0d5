#include "app/DemoScene.h"

#include "game/Core/GameStart.h"
#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"

namespace vantor {

bool LoadDemoScene(engine::Engine& engine) {
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    // Pictures and sounds resolve against the same folder as the scene files.
    engine::UseAssetsRoot(assets, assets.Root().empty() ? engine::FindAssetsRoot("") : assets.Root());
    auto* scenes = engine.GetSubsystem<engine::SceneManager>();
    if (!scenes) scenes = engine.AddSubsystem<engine::SceneManager>(engine, &assets);
    if (!scenes->LoadScene(DemoSceneName)) return false;
    // START plays the first level through the same flow as a new game, so the showcase
    // has no control that does nothing.
    engine::GameObject* start = engine.Find("Canvas/Start Button");
    auto* button = start ? start->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(std::string(DemoSceneName) + ": no \"Canvas/Start Button\" with a Button");
        return false;
    }
    button->onClick.AddListener([&engine, scenes] {
        if (scenes->sceneCountInBuildSettings() == 0) scenes->ReadBuildList();
        VantorGame::Core::StartAtLevel(engine, 1);
    });
    return true;
}

}  // namespace vantor
