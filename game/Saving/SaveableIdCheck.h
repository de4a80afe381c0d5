#pragma once
// The data check of saveable entities: each needs an identifier, unique within its scene
// or prefab file, or two objects would share one entry of the save file.
#include "engine/data/DataFiles.h"

namespace VantorGame::Saving {

/// One check for a whole validation run (it remembers the identifiers seen per file).
engine::ObjectCheck MakeSaveableIdCheck();

}  // namespace VantorGame::Saving
