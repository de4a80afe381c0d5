#pragma once
// Validation of the item assets: every item has a non-blank identifier of its own.
#include "engine/data/DataFiles.h"

namespace VantorGame::Inventories {

/// A check for one validation run: it remembers the identifiers it has seen, so a second
/// item with the same identifier is reported at its file, naming the first.
engine::AssetCheck MakeItemIdCheck();

}  // namespace VantorGame::Inventories
