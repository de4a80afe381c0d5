#pragma once
// Registers every component and asset type of the engine's areas and the game with
// the process-wide registries the loader uses. Safe to call more than once.
namespace vantor {

void RegisterAllTypes();

}  // namespace vantor
