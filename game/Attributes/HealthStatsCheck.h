#pragma once
// Validation of the stat data a scene or prefab relies on.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadError.h"

namespace VantorGame::Attributes {

/// Reports every object in the tree whose Health would read its maximum from a missing
/// place: stats with no table, a class with no row, or a row with no hit points listed.
void CheckStatRows(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);

}  // namespace VantorGame::Attributes
