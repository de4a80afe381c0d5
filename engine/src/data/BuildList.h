#pragma once
// The build list file (build.json): scene names in build-index order.
#include <string>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine::data {

/// Reads <root>/build.json into `names`. A missing file gives an empty list.
/// False when the file is broken (errors added).
bool ReadBuildList(const std::string& root, std::vector<std::string>& names, std::vector<LoadError>& errors);

}  // namespace engine::data
