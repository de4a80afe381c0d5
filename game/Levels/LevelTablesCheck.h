#pragma once
// Validation of the level tables: every level number must reach a scene that loads.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadError.h"

namespace VantorGame::Levels {

/// Reports, for each LevelsManager in the tree, a maxBaseLevel below -1 or beyond the
/// mapping, mapping entries whose scene is not in the build list, and loop entries that
/// are not positions in the mapping.
void CheckLevelTables(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);

}  // namespace VantorGame::Levels
