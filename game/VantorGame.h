#pragma once
// Entry point of the game module: registers every game component type.
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/DataFiles.h"
#include "engine/data/LoadError.h"

#include <string>
#include <vector>

namespace VantorGame {

/// Registers the game's component types under their dotted names.
void RegisterComponents(engine::ComponentRegistry& registry);
/// Registers every engine type, then the game's components and assets.
void RegisterAll(engine::ComponentRegistry& components, engine::AssetRegistry& assets);
/// Registers the game's asset types under the names their files give in "type".
void RegisterAssets(engine::AssetRegistry& registry);
/// The game's own checks for `vantor --validate`, fresh for one run.
engine::ValidationChecks DataChecks();
/// The game's own checks of the data below `assetsRoot` (service identifiers in the
/// settings, clip names that have no audio file), for --validate.
std::vector<engine::LoadError> ValidateGameData(const std::string& assetsRoot);

}  // namespace VantorGame
