#pragma once
// Paths that data files name (prefabs, assets, pictures, sounds, scenes) stay inside
// the assets folder: after resolving "." and "..", absolute paths and symbolic links,
// anything that leaves the folder is refused with the reason.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The file `relative` names below `root`, or empty (with `why` filled) when it is
/// absolute, climbs out with "..", or leads out through a symbolic link. The file need
/// not exist; links are followed as far as the path exists.
std::optional<std::filesystem::path> PathInsideRoot(const std::filesystem::path& root, const std::string& relative,
                                                    std::string* why = nullptr);

}  // namespace engine
