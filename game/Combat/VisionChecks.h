#pragma once
// Validation of the vision values a scene or prefab gives its soldiers and cones.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadError.h"

namespace VantorGame::Combat {

/// Reports vision angles outside 0 to 360 degrees, ranges that are negative or beyond
/// 1000 m, cone precisions outside 1 to 720 steps, and a vision prefab that holds a vision
/// itself (it would spawn a copy of itself every frame).
void CheckVisionValues(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);

}  // namespace VantorGame::Combat
