#include "engine/data/Prefab.h"

#include <algorithm>

#include "PrefabData.h"
#include "ScenePlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

Prefab::Prefab() : data(std::make_shared<detail::PrefabData>()) {}
Prefab::~Prefab() = default;

const std::string& Prefab::File() const { return data->file; }

namespace {

// Whether an object of a template (or one of its children, or a prefab instanced in it)
// carries a component of `type`. `seen` stops at a prefab already visited.
bool ObjectHolds(const data::Json& object, const std::string& type, AssetDatabase* db, std::vector<std::string>& seen,
                 int depth) {
    if (!object.is_object() || depth > 256) return false;
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (auto& c : *comps)
            if (c.is_object())
                if (auto t = c.find("type"); t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type)
                    return true;
    if (auto ref = object.find("prefab"); ref != object.end() && ref->is_string() && db) {
        const std::string& path = ref->get_ref<const std::string&>();
        if (std::find(seen.begin(), seen.end(), path) == seen.end()) {
            seen.push_back(path);
            std::vector<LoadError> ignored;
            if (auto inner = db->LoadPrefab(path, &ignored))
                if (ObjectHolds(inner->data->root, type, db, seen, depth + 1)) return true;
        }
    }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (auto& k : *kids)
            if (ObjectHolds(k, type, db, seen, depth + 1)) return true;
    return false;
}

// Loads the assets named anywhere in `j` ({"asset": path} and {"prefab": path}, the
// latter also as an instance with overrides), and those of the templates it names.
void PreloadIn(const data::Json& j, AssetDatabase& db, std::vector<std::string>& seen, size_t& loaded, int depth) {
    if (depth > 256) return;
    if (j.is_array()) {
        for (auto& e : j) PreloadIn(e, db, seen, loaded, depth + 1);
        return;
    }
    if (!j.is_object()) return;
    std::vector<LoadError> ignored;
    if (auto ref = j.find("prefab"); ref != j.end() && ref->is_string()) {
        const std::string& path = ref->get_ref<const std::string&>();
        if (std::find(seen.begin(), seen.end(), path) == seen.end()) {
            seen.push_back(path);
            if (auto inner = db.LoadPrefab(path, &ignored)) {
                ++loaded;
                PreloadIn(inner->data->root, db, seen, loaded, depth + 1);
            }
        }
    } else if (auto asset = j.find("asset"); asset != j.end() && asset->is_string() && j.size() == 1) {
        const std::string& path = asset->get_ref<const std::string&>();
        if (std::find(seen.begin(), seen.end(), path) == seen.end()) {
            seen.push_back(path);
            if (db.Load(path, &ignored)) ++loaded;
        }
        return;
    }
    for (auto& [key, value] : j.items()) PreloadIn(value, db, seen, loaded, depth + 1);
}

// The template's plan for copies, made when there is none or the database forgot its assets
// since; null when planning finds errors (each copy then plans for itself and reports them).
std::shared_ptr<data::ScenePlan> KeptPlan(const Prefab& prefab, AssetDatabase& db) {
    detail::PrefabData& d = *prefab.data;
    if (!d.plan || d.planGeneration != db.Generation()) {
        d.plan.reset();
        auto fresh = std::make_shared<data::ScenePlan>();
        data::Planner(db, *fresh).PlanPrefab(prefab);
        if (fresh->errors.empty()) {
            d.plan = fresh;
            d.planGeneration = db.Generation();
        }
    }
    return d.plan;
}

}  // namespace

size_t Prefab::Preload() const {
    if (data->dbAlive.expired() || !data->db) return 0;
    std::vector<std::string> seen{data->assetPath};
    size_t loaded = 0;
    PreloadIn(data->root, *data->db, seen, loaded, 0);
    if (!data->planInUse) KeptPlan(*this, *data->db);
    return loaded;
}

bool Prefab::Holds(const std::string& componentType) const {
    std::vector<std::string> seen{data->assetPath};
    AssetDatabase* db = data->dbAlive.expired() ? nullptr : data->db;
    return ObjectHolds(data->root, componentType, db, seen, 0);
}

std::string Prefab::RootName() const {
    auto name = data->root.find("name");
    if (name != data->root.end() && name->is_string()) return name->get<std::string>();
    return "GameObject";
}

namespace {

// Plans and builds one copy; `awake` false builds, checks and destroys again.
GameObject* Build(const Prefab& prefab, Engine& engine, Transform* parent, const Vector3* position,
                  const Quaternion* rotation, bool awake, std::vector<LoadError>& errors,
                  const std::vector<ObjectCheck>* checks = nullptr) {
    if (prefab.data->dbAlive.expired() || !prefab.data->db) {
        errors.push_back({prefab.File(), 0, 0, "", "", "the asset database of this prefab no longer exists"});
        return nullptr;
    }
    AssetDatabase& db = *prefab.data->db;
    detail::PrefabData& d = *prefab.data;
    // A copy for play builds from the template's plan, made once and kept while it plans
    // without errors and the database keeps its assets. A copy built while another is being
    // built from the same plan (from a field's setter) plans afresh.
    std::shared_ptr<data::ScenePlan> kept;
    if (awake && !d.planInUse) kept = KeptPlan(prefab, db);
    data::ScenePlan own;
    if (!kept) {
        own.checkContracts = !awake;
        data::Planner(db, own).PlanPrefab(prefab);
    } else {
        for (auto& scope : kept->scopes) scope->objects.clear();
        d.planInUse = true;
    }
    data::ScenePlan& plan = kept ? *kept : own;
    std::vector<GameObject*> roots;
    engine.BeginBatch();
    bool ok = data::BuildPlan(plan, engine, db, parent, roots);
    if (kept) {
        d.planInUse = false;
        // Field errors found while building stay with this copy, and the plan is made again.
        if (!plan.errors.empty()) {
            own.errors = std::move(plan.errors);
            plan.errors.clear();
            d.plan.reset();
        }
    }
    GameObject* root = ok ? roots.front() : nullptr;
    if (root && !awake) {
        if (checks)
            for (auto& check : *checks) check(*root, prefab.File(), plan.errors);
        engine.DestroyImmediate(root);
        root = nullptr;
    } else if (root) {
        root->name += "(Clone)";
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    }
    engine.EndBatch();
    // Components that place their own transform on waking (UI rects from their anchors)
    // must not undo the pose the caller asked for: apply it again once awake.
    if (root && !root->IsDestroying()) {
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    }
    errors = kept ? std::move(own.errors) : std::move(plan.errors);
    return root;
}

GameObject* InstantiateLogged(const Prefab& prefab, Engine& engine, Transform* parent, const Vector3* position,
                              const Quaternion* rotation) {
    std::vector<LoadError> errors;
    GameObject* go = Build(prefab, engine, parent, position, rotation, true, errors);
    for (auto& e : errors) Log::Error("Instantiate: " + e.ToString());
    return go;
}

}  // namespace

GameObject* Prefab::Instantiate(Engine& engine, Transform* parent) const {
    return InstantiateLogged(*this, engine, parent, nullptr, nullptr);
}

GameObject* Prefab::Instantiate(Engine& engine, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
    return InstantiateLogged(*this, engine, parent, &position, &rotation);
}

std::vector<LoadError> Prefab::Check(Engine& engine, const std::vector<ObjectCheck>& checks) const {
    std::vector<LoadError> errors;
    Build(*this, engine, nullptr, nullptr, nullptr, false, errors, &checks);
    return errors;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is null");
        return nullptr;
    }
    Engine* e = Engine::Current();
    return e ? prefab->Instantiate(*e, parent) : nullptr;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is null");
        return nullptr;
    }
    Engine* e = Engine::Current();
    return e ? prefab->Instantiate(*e, position, rotation, parent) : nullptr;
}

}  // namespace engine
