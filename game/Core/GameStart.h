#pragma once
// Starting play: the objects that persist across levels are created once per run
// from their template, then a level is loaded through the level progression.
#include <cstdint>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace VantorGame::Core {

/// Creates the persistent objects from "prefabs/PersistentObjects" unless they exist;
/// returns their root, or null (error logged) when the template is missing or broken.
engine::GameObject* SpawnPersistentObjects(engine::Engine& engine);

/// Spawns the persistent objects if needed and starts loading level `levelNumber`.
/// False (error logged) when no level progression could be set up.
bool StartAtLevel(engine::Engine& engine, int32_t levelNumber);

}  // namespace VantorGame::Core
