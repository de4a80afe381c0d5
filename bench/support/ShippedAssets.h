#pragma once
// The shipped assets for benchmark programs that load real prefabs and levels: the game's
// registries, the asset database over the source tree's assets/, its layer table, null
// service providers (as in the tests) and a fresh data folder, so a run neither reads nor
// writes the player's saves.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "engine/services/Services.h"
#include "game/VantorGame.h"

namespace vantor::bench {

struct ShippedAssets {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> db;
    std::filesystem::path dataDir;

    ShippedAssets() {
        // VANTOR_BENCH_LOG=1 shows the engine's log.
        engine::Log::SetStderr(std::getenv("VANTOR_BENCH_LOG") != nullptr);
        dataDir = std::filesystem::temp_directory_path() / ("vantor-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        engine::DataDir::SetExplicit(dataDir.string());
        engine::Prefs::Unload();
        engine::Services::Reset();
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(VANTOR_ASSETS_DIR, &components, &assetTypes);
        engine::UseAssetsRoot(*db, VANTOR_ASSETS_DIR);
        db->MakeCurrent();
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(VANTOR_ASSETS_DIR, errors);
    }
    ~ShippedAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    /// An engine with the standard subsystems over these assets, made current, with the
    /// tests' random seed so every run plays the same.
    std::unique_ptr<engine::Engine> NewEngine() const {
        auto eng = std::make_unique<engine::Engine>();
        eng->random.SetSeed(12345);
        eng->MakeCurrent();
        engine::SubsystemOptions options;
        options.assets = db.get();
        engine::AddStandardSubsystems(*eng, std::move(options));
        return eng;
    }

    static ShippedAssets& Get() {
        static ShippedAssets assets;
        return assets;
    }
};

}  // namespace vantor::bench
