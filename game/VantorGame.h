#pragma once
// Entry point of the game module: registers every game component type.
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"

namespace VantorGame {

/// Registers the game's component types under their dotted names.
void RegisterComponents(engine::ComponentRegistry& registry);
/// Registers the game's asset types under the names their files give in "type".
void RegisterAssets(engine::AssetRegistry& registry);

}  // namespace VantorGame
