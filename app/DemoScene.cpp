#include "DemoScene.h"

#include "Registration.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Texture2D.h"

namespace vantor {

bool LoadDemoScene(engine::Engine& engine) {
    RegisterAllTypes();
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    if (assets.Root().empty()) assets.SetRoot(engine::FindAssetsRoot(""));
    engine::Texture2D::SetAssetRoot(assets.Root());
    auto* scenes = engine.GetSubsystem<engine::SceneManager>();
    if (!scenes) scenes = engine.AddSubsystem<engine::SceneManager>(engine, &assets);
    return scenes->LoadScene(DemoSceneName);
}

}  // namespace vantor
