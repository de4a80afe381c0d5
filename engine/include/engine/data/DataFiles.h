#pragma once
// Start-up helpers for the assets folder: finding it, the named layer table and
// checking every data file.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine {

class Asset;
class AssetDatabase;
class Component;
class GameObject;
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

/// A check of what a data file builds, beyond what the loader checks: it sees each built
/// root object (not awake) of a scene or prefab file and adds what it finds to `errors`.
using ObjectCheck = std::function<void(GameObject& root, const std::string& file, std::vector<LoadError>& errors)>;

/// A check of a loaded asset file (items, tables) beyond what the loader checks. One
/// validation run calls the same function for every asset, so it may compare them.
using AssetCheck = std::function<void(Asset& asset, const std::string& file, std::vector<LoadError>& errors)>;

/// A check of a whole scene file: it sees every built root object (not awake) at once,
/// for rules about what a scene holds as a whole (an object a run finds by name).
using SceneCheck = std::function<void(const std::vector<GameObject*>& roots, const std::string& file,
                                      std::vector<LoadError>& errors)>;

/// The checks a game adds to a validation run.
struct ValidationChecks {
    std::vector<ObjectCheck> objects;
    std::vector<AssetCheck> assets;
    std::vector<SceneCheck> scenes;
};

/// "Root/Child/Leaf": an object's place in its tree, for error messages.
std::string ObjectPath(const GameObject& object);

/// Reads the build list, the layer table, every scene, prefab and asset below the
/// database's root, building scenes and prefabs without awaking them, and runs `checks`
/// on each built tree and each other asset.
ValidationReport ValidateAssets(AssetDatabase& assets, const ValidationChecks& checks = {});

/// A component's designer fields as JSON text, in the scene file's format (object
/// references are written with the target object's name).
std::string FieldsToJson(Component& component, int indent = 2);
/// Any reflectable thing's fields as JSON text.
std::string FieldsToJson(const std::function<void(Reflector&)>& reflect, int indent = 2);

}  // namespace engine
