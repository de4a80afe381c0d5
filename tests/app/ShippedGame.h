#pragma once
// The game's components and the shipped assets, layer table and standard subsystems on a
// test world, for offscreen tests that play or draw the real content.
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "game/VantorGame.h"

namespace vantor::testing {

inline void UseShippedGame(engine::Engine& engine) {
    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    engine::UseAssetsRoot(assets, std::string(VANTOR_SOURCE_DIR) + "/assets");
    std::vector<engine::LoadError> errors;
    engine::LoadLayerTable(assets.Root(), errors);
    engine::AddStandardSubsystems(engine, {nullptr, &assets});
}

}  // namespace vantor::testing
