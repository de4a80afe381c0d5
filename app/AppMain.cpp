#include "AppMain.h"

#include <cstdio>

#include "VantorGame.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"

namespace vantor {
namespace {

// --validate: every problem on its own line, exit code 0 only when there are none.
int ValidateData(engine::AssetDatabase& assets) {
    engine::ValidationReport report = engine::ValidateAssets(assets);
    for (auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("%s: %d scenes, %d prefabs, %d assets, %zu errors\n", assets.Root().c_str(), report.scenes,
                report.prefabs, report.assets, report.errors.size());
    return report.Clean() ? 0 : 1;
}

}  // namespace

int RunApp(const Options& options) {
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        engine::Log::Error("cannot open log file " + options.logFile);
        return 1;
    }
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    assets.SetRoot(engine::FindAssetsRoot(options.assetsDir));
    if (options.validate) return ValidateData(assets);
    std::vector<engine::LoadError> layerErrors;
    engine::LoadLayerTable(assets.Root(), layerErrors);
    for (auto& e : layerErrors) engine::Log::Error(e.ToString());

    engine::Engine eng;
    eng.random.SetSeed(options.seed);
    eng.AddSubsystem<engine::SceneManager>(eng, &assets);
    const float dt = 1.0f / 60.0f;
    int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames; ++i) eng.Tick(dt);
    return 0;
}

}  // namespace vantor
