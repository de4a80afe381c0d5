#pragma once
// A scene or prefab copy checked and laid out from its JSON, ready to be built.
// Planning resolves prefab instances and overrides and checks every structural key;
// building creates the objects and fills their fields, and on any error destroys
// everything it created.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FieldReader.h"
#include "Json.h"

namespace engine {
class AssetDatabase;
class Engine;
class Prefab;
class Transform;
}  // namespace engine

namespace engine::data {

/// One file instance: the scene, or one copy of a prefab. Ids are local to it.
struct FileScope {
    std::string file;
    /// Appended to object names in errors (" (in instance 'A/Coin' of scenes/X.json)").
    std::string context;
    std::unordered_map<std::string, std::string> idPaths;  // id -> object path, while planning
    IdMap objects;                                          // id -> object, while building
};

/// Field values for a component or transform, and the file instance they were written in.
struct FieldSource {
    const Json* fields;
    FileScope* scope;
};

struct ComponentPlan {
    std::string type;
    std::vector<FieldSource> sources;  // base values first, then overrides
    bool enabled = true;
    Component* built = nullptr;
};

struct ObjectPlan {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::string path;  // names from the root of the load
    std::vector<FieldSource> transform;
    std::vector<ComponentPlan> components;
    std::vector<ObjectPlan> children;
    std::vector<std::pair<FileScope*, std::string>> ids;
    FileScope* scope = nullptr;  // where the object itself was written
    GameObject* built = nullptr;
};

struct ScenePlan {
    std::vector<ObjectPlan> roots;
    std::vector<std::unique_ptr<FileScope>> scopes;
    std::vector<std::shared_ptr<Prefab>> prefabs;  // keeps the templates' JSON alive
    std::vector<LoadError> errors;
    /// Also check every state machine against the contracts of the components beside it
    /// (data validation; a running game loads without it).
    bool checkContracts = false;
};

/// How deep objects may nest in one load, prefab instances and their contents included:
/// planning and building walk the tree recursively.
constexpr int kMaxObjectDepth = 64;

class Planner {
public:
    Planner(AssetDatabase& db, ScenePlan& plan) : db(db), plan(plan) {}
    /// A scene document: {"objects": [...], "settings": {...}}.
    void PlanScene(const Json& doc, const std::string& file);
    /// One copy of a prefab as the only root.
    void PlanPrefab(const Prefab& prefab);

private:
    void PlanObject(const Json& j, FileScope& scope, const std::string& parentPath, ObjectPlan& out,
                    const std::string* nameOverride = nullptr);
    void PlanInstance(const Json& j, FileScope& scope, const std::string& parentPath, ObjectPlan& out);
    void PlanComponents(const Json& list, FileScope& scope, ObjectPlan& out);
    void PlanOverrides(const Json& list, FileScope& scope, ObjectPlan& root, const std::string& prefabPath);
    bool RegisterId(const Json& j, FileScope& scope, ObjectPlan& out);
    void ReadCommon(const Json& j, FileScope& scope, ObjectPlan& out);
    FileScope& NewScope(std::string file, std::string context);
    /// Counts one level down into `out`'s children; false (with the error) past the limit.
    bool EnterChildren(const FileScope& scope, const ObjectPlan& out);
    void Error(const FileScope& scope, const std::string& object, const std::string& field, std::string message);

    AssetDatabase& db;
    ScenePlan& plan;
    std::vector<std::string> prefabStack;
    int objectDepth = 0;
};

/// "object 'Root/Door' (in instance ...)" for errors.
std::string ObjectLabel(const ObjectPlan& object, const FileScope& scope);

/// Creates the planned objects (under `parent`, or at the root) and fills their fields.
/// The caller brackets it with BeginBatch/EndBatch. A plan that already has errors is
/// still built, so field errors are found too. On any error everything built is
/// destroyed, `roots` is empty and the errors are in plan.errors.
bool BuildPlan(ScenePlan& plan, Engine& engine, AssetDatabase& db, Transform* parent,
               std::vector<GameObject*>& roots);

}  // namespace engine::data
