/*
 * Sets up and tears down a complete engine for one input, and steps it at a fixed 1/60 s.
 */
#include "fuzz/FuzzWorld.h"

#include <cstdlib>

#include "engine/Setup.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/VantorGame.h"

namespace vantor::fuzz {

FuzzWorld::FuzzWorld(const std::string& assetsRoot) {
    engine::Log::SetStderr(false);
    VantorGame::RegisterAll(components, assetTypes);
    database = std::make_unique<engine::AssetDatabase>(assetsRoot, &components, &assetTypes);
    engine::UseAssetsRoot(*database, assetsRoot);
    database->MakeCurrent();
    engine::Services::Reset();
    eng = std::make_unique<engine::Engine>();
    // A fixed seed lets the same input draw the same random numbers on every run.
    eng->random.SetSeed(1);
    eng->MakeCurrent();
    engine::SubsystemOptions options;
    options.assets = database.get();
    engine::AddStandardSubsystems(*eng, std::move(options));
}

FuzzWorld::~FuzzWorld() {
    // The engine goes first, because its subsystems were given a raw pointer to the database.
    eng.reset();
    engine::Services::Reset();
    database.reset();
    engine::AssetDatabase::Global().MakeCurrent();
}

void FuzzWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) eng->Tick(1.0f / 60.0f);
}

std::string ShippedAssets() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VANTOR_ASSETS"); env && *env) return env;
    return VANTOR_SOURCE_DIR "/assets";
}

}  // namespace vantor::fuzz
