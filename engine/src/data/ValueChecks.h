#pragma once
// Ranges of the engine's own designer values that the loader cannot see are wrong by
// type alone: where objects stand and how big they are, and how the navmesh is built.
#include "engine/data/DataFiles.h"

namespace engine::data {

/// Positions within 100 km of their parent, scales between 1/10000 and 10000 on each axis
/// (never zero), navmesh cells of 0.05 to 2 m (heights 0.02 to 2 m) and agents of at most
/// 20 m, so the navmesh grid stays a size a phone builds.
void CheckEngineValues(GameObject& root, const std::string& file, std::vector<LoadError>& errors);

}  // namespace engine::data
