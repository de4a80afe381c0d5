#pragma once
// Start-up helpers for the assets folder: finding it, the named layer table and
// checking every data file.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine {

class AssetDatabase;
class Component;
class Reflector;

/// The assets folder: `requested` when given, else $VANTOR_ASSETS, else the source
/// tree's assets/ (compiled in), else assets/ next to the executable.
std::string FindAssetsRoot(const std::string& requested = {});

/// Fills the named layer table from <root>/layers.json ({"layers": {"8": "Player"}}),
/// over the built-in names. A missing file leaves the built-ins; false on errors.
bool LoadLayerTable(const std::string& root, std::vector<LoadError>& errors);

/// What a validation run looked at and found.
struct ValidationReport {
    int scenes = 0;
    int prefabs = 0;
    int assets = 0;
    std::vector<LoadError> errors;
    bool Clean() const { return errors.empty(); }
};

/// Reads the build list, the layer table, every scene, prefab and asset below the
/// database's root, building scenes and prefabs without awaking them.
ValidationReport ValidateAssets(AssetDatabase& assets);

/// A component's designer fields as JSON text, in the scene file's format (object
/// references are written with the target object's name).
std::string FieldsToJson(Component& component, int indent = 2);
/// Any reflectable thing's fields as JSON text.
std::string FieldsToJson(const std::function<void(Reflector&)>& reflect, int indent = 2);

}  // namespace engine
