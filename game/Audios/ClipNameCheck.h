#pragma once
// Checks for --validate: every clip name the game plays, from code or from scene data
// (the constant argument of a bound PlaySound, Play3dSound or PlayMusic call), has an
// audio file below Resources/Audios/.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine {
class GameObject;
}

namespace VantorGame::Audios {

/// The bound sound calls in a built tree whose clip has no file (resources of the
/// current asset database).
void CheckClipNames(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);
/// The clip names of AudioClips.h that have no file below `resourcesRoot`.
std::vector<std::string> MissingCodeClips(const std::filesystem::path& resourcesRoot);

}  // namespace VantorGame::Audios
