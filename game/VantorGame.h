#pragma once
// Entry point of the game module: registers every game component type.
#include "engine/core/ComponentRegistry.h"

namespace VantorGame {

/// Registers the game's component types under their dotted names.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace VantorGame
