/*
 * Turns scene or prefab JSON into a tree of ObjectPlans and then builds game objects from it.
 * Planner walks the document recursively: PlanObject handles plain objects, and PlanInstance
 * expands a prefab's template into the same kind of node before laying the instance's own keys and
 * overrides over it. Each file instance gets its own FileScope, which keeps ids apart and names
 * the place in errors. Errors are collected in the plan rather than stopping at the first.
 * BuildPlan then runs Builder twice over the tree, Create for the objects and Fill for their
 * fields. Plans hold pointers into the JSON and the scopes, so both must outlive the build.
 */
#include "ScenePlan.h"

#include <algorithm>

#include "PrefabData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"

namespace engine::data {

// The root of a prefab instance can carry two ids, one from the template and one from the file
// that places it. Only the id written in the given scope is shown, as that is the one a reader
// finds in the reported file.
std::string ObjectLabel(const ObjectPlan& object, const FileScope& scope) {
    std::string s = "object '" + object.path + "'";
    for (auto& [sc, id] : object.ids)
        if (sc == &scope) s += " (id \"" + id + "\")";
    return s + scope.context;
}

// Scopes are held by pointer so that their addresses stay fixed while the list grows; plans and
// callers keep references to them.
FileScope& Planner::NewScope(std::string file, std::string context) {
    plan.scopes.push_back(std::make_unique<FileScope>());
    FileScope& s = *plan.scopes.back();
    s.file = std::move(file);
    s.context = std::move(context);
    return s;
}

void Planner::Error(const FileScope& scope, const std::string& object, const std::string& field,
                    std::string message) {
    plan.errors.push_back({scope.file, 0, 0, object, field, std::move(message)});
}

void Planner::PlanScene(const Json& doc, const std::string& file) {
    FileScope& scope = NewScope(file, "");
    if (!doc.is_object()) return Error(scope, "", "", "a scene file holds an object {\"objects\": [...]}");
    CheckKeys(doc, {"objects", "settings"}, {file, 0, 0, "", "", ""}, plan.errors);
    auto settings = doc.find("settings");
    if (settings != doc.end()) {
        // Scene-wide settings live as components on a first root object of their own.
        ObjectPlan s;
        s.name = "Scene Settings";
        s.path = s.name;
        s.scope = &scope;
        if (!settings->is_object()) {
            Error(scope, "", "settings", "expected an object {\"Type.Name\": {fields}}, got " + Describe(*settings));
        } else {
            // Each key is a component type and its value holds the fields, so the value itself
            // becomes the component's only source.
            for (auto& [type, fields] : settings->items()) {
                if (!db.Components().Has(type)) {
                    Error(scope, "", "settings." + type, "unknown component type '" + type + "'");
                    continue;
                }
                ComponentPlan c;
                c.type = type;
                c.sources.push_back({&fields, &scope});
                s.components.push_back(std::move(c));
            }
        }
        plan.roots.push_back(std::move(s));
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;
    if (!objects->is_array()) return Error(scope, "", "objects", "expected an array of objects, got " + Describe(*objects));
    plan.roots.reserve(plan.roots.size() + objects->size());
    for (auto& o : *objects) {
        // The node is added first and filled in place. The recursion adds to this node's own
        // children and not to the roots, so the reference stays valid.
        plan.roots.emplace_back();
        PlanObject(o, scope, "", plan.roots.back());
    }
}

// The prefab's own path goes on the stack first, so a template that holds an instance of itself is
// caught at the first level. The prefab is not added to plan.prefabs here, so the caller must keep
// it alive as long as the plan.
void Planner::PlanPrefab(const Prefab& prefab) {
    FileScope& scope = NewScope(prefab.File(), "");
    prefabStack.push_back(prefab.data->assetPath);
    plan.roots.emplace_back();
    PlanObject(prefab.data->root, scope, "", plan.roots.back());
    prefabStack.pop_back();
}

bool Planner::RegisterId(const Json& j, FileScope& scope, ObjectPlan& out) {
    auto id = j.find("id");
    if (id == j.end()) return true;
    if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
        Error(scope, ObjectLabel(out, scope), "id", "expected a non-empty string, got " + Describe(*id));
        return false;
    }
    const std::string& s = id->get_ref<const std::string&>();
    // Ids need to be unique only within one scope, so two copies of a prefab can both hold an id
    // "door". emplace leaves an existing entry alone, which lets the message name the first owner.
    auto [it, added] = scope.idPaths.emplace(s, out.path);
    if (!added) {
        Error(scope, ObjectLabel(out, scope), "id",
              "duplicate object id '" + s + "' (also used by object '" + it->second + "')");
        return false;
    }
    out.ids.emplace_back(&scope, s);
    return true;
}

// Touches only what the JSON gives. For a prefab instance it runs twice on the same node, first
// with the template's keys and then with the instance's, so a tag, layer or active flag on the
// instance wins and one left out keeps the template's value. Transforms are appended instead, to
// be read one after the other.
void Planner::ReadCommon(const Json& j, FileScope& scope, ObjectPlan& out) {
    auto tag = j.find("tag");
    if (tag != j.end()) {
        if (tag->is_string()) out.tag = tag->get<std::string>();
        else Error(scope, ObjectLabel(out, scope), "tag", "expected a string, got " + Describe(*tag));
    }
    auto layer = j.find("layer");
    if (layer != j.end()) {
        // The range is checked on the 64-bit value before it is narrowed to int. 4294967296 would
        // become 0 in 32 bits and pass as a valid layer; here it is refused.
        if (layer->is_number_integer() && layer->get<int64_t>() >= 0 && layer->get<int64_t>() < 32) {
            out.layer = layer->get<int>();
        } else if (layer->is_string()) {
            int l = Layers::NameToLayer(layer->get<std::string>());
            if (l < 0) Error(scope, ObjectLabel(out, scope), "layer", "unknown layer '" + layer->get<std::string>() + "'");
            else out.layer = l;
        } else {
            Error(scope, ObjectLabel(out, scope), "layer", "expected a layer number 0..31 or name, got " + Describe(*layer));
        }
    }
    auto active = j.find("active");
    if (active != j.end()) {
        if (active->is_boolean()) out.active = active->get<bool>();
        else Error(scope, ObjectLabel(out, scope), "active", "expected true or false, got " + Describe(*active));
    }
    auto tf = j.find("transform");
    if (tf != j.end()) {
        if (tf->is_object()) out.transform.push_back({&*tf, &scope});
        else Error(scope, ObjectLabel(out, scope), "transform", "expected an object, got " + Describe(*tf));
    }
}

// Fills out from one JSON object and, through its children, the whole subtree. nameOverride comes
// from PlanInstance when j is a template's root: the instance's name then replaces the template's,
// and a "prefab" key in j is not followed.
void Planner::PlanObject(const Json& j, FileScope& scope, const std::string& parentPath, ObjectPlan& out,
                         const std::string* nameOverride) {
    out.scope = &scope;
    if (!j.is_object()) {
        out.path = parentPath.empty() ? "?" : parentPath + "/?";
        Error(scope, "object under '" + parentPath + "'", "", "expected an object, got " + Describe(j));
        return;
    }
    if (j.contains("prefab") && !nameOverride) return PlanInstance(j, scope, parentPath, out);
    auto name = j.find("name");
    if (name != j.end() && name->is_string()) out.name = name->get<std::string>();
    if (nameOverride) out.name = *nameOverride;
    // The path must be set before RegisterId, which stores it for duplicate messages, and before
    // ObjectLabel is used. Parent "Root" and name "Door" give "Root/Door".
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    if (name != j.end() && !name->is_string())
        Error(scope, ObjectLabel(out, scope), "name", "expected a string, got " + Describe(*name));
    RegisterId(j, scope, out);
    CheckKeys(j, {"id", "name", "tag", "layer", "active", "transform", "components", "children"},
              {scope.file, 0, 0, ObjectLabel(out, scope), "", ""}, plan.errors);
    ReadCommon(j, scope, out);
    auto comps = j.find("components");
    if (comps != j.end()) PlanComponents(*comps, scope, out);
    auto children = j.find("children");
    if (children != j.end()) {
        if (!children->is_array()) {
            Error(scope, ObjectLabel(out, scope), "children", "expected an array of objects, got " + Describe(*children));
        } else if (EnterChildren(scope, out)) {
            out.children.reserve(children->size());
            for (auto& c : *children) {
                out.children.emplace_back();
                PlanObject(c, scope, out.path, out.children.back());
            }
            // Undoes the step taken by a successful EnterChildren; without it siblings would count
            // as deeper and deeper levels.
            --objectDepth;
        }
    }
}

// objectDepth equals the depth of the object being planned, 0 for a root. An object at depth 63
// may still have children, which sit at 64; one at depth 64 is refused, even if its children array
// is empty. After true the caller must decrement objectDepth once the children are planned.
bool Planner::EnterChildren(const FileScope& scope, const ObjectPlan& out) {
    if (objectDepth >= kMaxObjectDepth) {
        Error(scope, ObjectLabel(out, scope), "children",
              "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (prefab instances included)");
        return false;
    }
    ++objectDepth;
    return true;
}

// A faulty entry is reported and skipped, so the other components are still planned and checked.
void Planner::PlanComponents(const Json& list, FileScope& scope, ObjectPlan& out) {
    if (!list.is_array()) {
        Error(scope, ObjectLabel(out, scope), "components", "expected an array of components, got " + Describe(list));
        return;
    }
    out.components.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string where = "components[" + std::to_string(i) + "]";
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
            Error(scope, ObjectLabel(out, scope), where, "a component needs \"type\": a registered type name");
            continue;
        }
        const std::string& t = type->get_ref<const std::string&>();
        if (t == "Transform") {
            Error(scope, ObjectLabel(out, scope), where, "the transform is set by the object's \"transform\" key");
            continue;
        }
        // Builder creates components by this name and uses the result without a null check, so
        // unknown types must not get into the plan.
        if (!db.Components().Has(t)) {
            Error(scope, ObjectLabel(out, scope), where, "unknown component type '" + t + "'");
            continue;
        }
        ComponentPlan p;
        p.type = t;
        auto enabled = c.find("enabled");
        if (enabled != c.end()) {
            if (enabled->is_boolean()) p.enabled = enabled->get<bool>();
            else Error(scope, ObjectLabel(out, scope), t + ".enabled", "expected true or false, got " + Describe(*enabled));
        }
        // The source is the whole component object, so its "type" and "enabled" keys lie among the
        // field values; Fill passes them to the reader as keys to leave out.
        p.sources.push_back({&c, &scope});
        out.components.push_back(std::move(p));
    }
}

// Works from the inside out: the template is planned into out as if written here, then the
// instance's id, common keys, overrides and extra children are added. If the prefab cannot be
// resolved, out keeps its defaults and an error is recorded, which makes the later build fail as a
// whole.
void Planner::PlanInstance(const Json& j, FileScope& scope, const std::string& parentPath, ObjectPlan& out) {
    const Json& ref = j["prefab"];
    auto given = j.find("name");
    // out has no path yet, so these early errors need a label made from the raw JSON.
    std::string label = given != j.end() && given->is_string()
                            ? "object '" + (parentPath.empty() ? "" : parentPath + "/") + given->get<std::string>() + "'"
                            : "prefab instance " + (parentPath.empty() ? std::string("at the root") : "under '" + parentPath + "'");
    if (!ref.is_string()) return Error(scope, label, "prefab", "expected a prefab path, got " + Describe(ref));
    const std::string& prefabPath = ref.get_ref<const std::string&>();
    if (std::string why; db.RefusesPath(prefabPath, &why)) return Error(scope, label, "prefab", "prefab refused: " + why);
    // The stack holds the prefabs being expanded right now. If A holds B and B holds A, the stack
    // is A, B when A turns up again, and the recursion stops. Two instances of A side by side are
    // fine, as each is popped when done.
    if (std::find(prefabStack.begin(), prefabStack.end(), prefabPath) != prefabStack.end())
        return Error(scope, label, "prefab", "prefab '" + prefabPath + "' contains an instance of itself");
    std::vector<LoadError> prefabErrors;
    std::shared_ptr<Prefab> prefab = db.LoadPrefab(prefabPath, &prefabErrors);
    if (!prefab) {
        plan.errors.insert(plan.errors.end(), prefabErrors.begin(), prefabErrors.end());
        if (prefabErrors.empty()) Error(scope, label, "prefab", "unresolved prefab: no prefab file '" + prefabPath + "'");
        else Error(scope, label, "prefab", "prefab '" + prefabPath + "' could not be loaded");
        return;
    }
    // The nodes point into the template's JSON, which this shared pointer keeps alive.
    plan.prefabs.push_back(prefab);

    std::string name = prefab->RootName();
    auto nameKey = j.find("name");
    if (nameKey != j.end()) {
        if (nameKey->is_string()) name = nameKey->get<std::string>();
        else Error(scope, label, "name", "expected a string, got " + Describe(*nameKey));
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // The context ends with the outer scope's own context, so an error in a nested prefab names
    // each instance on the way out to the scene.
    FileScope& inner = NewScope(prefab->File(), " (in instance '" + path + "' of " + scope.file + scope.context + ")");
    prefabStack.push_back(prefabPath);
    PlanObject(prefab->data->root, inner, parentPath, out, &name);
    prefabStack.pop_back();

    std::string outer = ObjectLabel(out, scope);
    CheckKeys(j, {"prefab", "id", "name", "tag", "layer", "active", "transform", "overrides", "children"},
              {scope.file, 0, 0, outer, "", ""}, plan.errors);
    // This adds an id in the outer scope beside the one the template's root may have in the inner
    // scope, so each file can refer to the object by its own id.
    RegisterId(j, scope, out);
    ReadCommon(j, scope, out);
    auto overrides = j.find("overrides");
    // Overrides come before the instance's own children are added, so their paths reach the
    // template's objects only, including those of prefabs nested in it.
    if (overrides != j.end()) PlanOverrides(*overrides, scope, out, prefabPath);
    auto children = j.find("children");
    if (children != j.end()) {
        if (!children->is_array()) {
            Error(scope, ObjectLabel(out, scope), "children", "expected an array of objects, got " + Describe(*children));
        } else if (EnterChildren(scope, out)) {
            for (auto& c : *children) {
                out.children.emplace_back();
                PlanObject(c, scope, out.path, out.children.back());
            }
            --objectDepth;
        }
    }
}

void Planner::PlanOverrides(const Json& list, FileScope& scope, ObjectPlan& root, const std::string& prefabPath) {
    std::string label = ObjectLabel(root, scope);
    if (!list.is_array()) return Error(scope, label, "overrides", "expected an array, got " + Describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        std::string where = "overrides[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            Error(scope, label, where, "expected {\"path\", \"type\", \"fields\"}, got " + Describe(o));
            continue;
        }
        CheckKeys(o, {"path", "type", "fields"}, {scope.file, 0, 0, label, where, ""}, plan.errors);
        std::string path;
        auto p = o.find("path");
        if (p != o.end()) {
            if (!p->is_string()) {
                Error(scope, label, where + ".path", "expected a child path, got " + Describe(*p));
                continue;
            }
            path = p->get<std::string>();
        }
        // Walks the path one name at a time from the instance's root; an empty path means the root
        // itself. For "Door/Handle" the first part runs to the slash at 4, start becomes 5, and
        // the second part ends at 11, the size, which ends the loop. Of children with the same
        // name the first is taken.
        ObjectPlan* node = &root;
        size_t start = 0;
        while (node && start < path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            start = slash == std::string::npos ? path.size() : slash + 1;
            ObjectPlan* next = nullptr;
            for (auto& c : node->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            node = next;
        }
        if (!node) {
            Error(scope, label, where + ".path", "no child '" + path + "' in prefab '" + prefabPath + "'");
            continue;
        }
        auto type = o.find("type");
        if (type == o.end() || !type->is_string()) {
            Error(scope, label, where + ".type", "an override needs \"type\": the component's type name");
            continue;
        }
        const std::string& t = type->get_ref<const std::string&>();
        auto fields = o.find("fields");
        if (fields == o.end() || !fields->is_object()) {
            Error(scope, label, where + ".fields", "an override needs \"fields\": an object of field values");
            continue;
        }
        if (t == "Transform") {
            node->transform.push_back({&*fields, &scope});
            continue;
        }
        if (!db.Components().Has(t)) {
            Error(scope, label, where + ".type", "unknown component type '" + t + "'");
            continue;
        }
        // An object with several components of this type has only the first one overridden.
        auto comp = std::find_if(node->components.begin(), node->components.end(),
                                 [&](const ComponentPlan& c) { return c.type == t; });
        if (comp == node->components.end()) {
            Error(scope, label, where + ".type",
                  "object '" + node->path + "' of prefab '" + prefabPath + "' has no component '" + t + "'");
            continue;
        }
        auto enabled = fields->find("enabled");
        if (enabled != fields->end()) {
            if (enabled->is_boolean()) comp->enabled = enabled->get<bool>();
            else Error(scope, label, where + ".fields.enabled", "expected true or false, got " + Describe(*enabled));
        }
        // Appended after the template's values, so it is read later and wins field by field. It
        // keeps the scope of the overriding file, in which its ids are looked up and its errors
        // reported.
        comp->sources.push_back({&*fields, &scope});
    }
}

// ---------------------------------------------------------------- building

namespace {

// Creation and filling are separate passes because a field may refer by id to an object that comes
// later in the file; all ids must be in the scopes' maps before the first field is read.
class Builder {
public:
    Builder(ScenePlan& p, Engine& e, AssetDatabase& d) : plan(p), engine(e), db(d) {}

    void Create(ObjectPlan& p, Transform* parent) {
        GameObject* go = engine.CreateGameObject(p.name, parent);
        p.built = go;
        go->tag = p.tag;
        go->SetLayer(p.layer);
        if (!p.active) go->SetActive(false);
        // An instance's root is entered in the maps of both its scopes. Assigning replaces the
        // entry of an earlier build, so one plan can be built again for another copy.
        for (auto& [scope, id] : p.ids) scope->objects[id] = go;
        for (auto& c : p.components) {
            std::unique_ptr<Component> comp = db.Components().Create(c.type);
            comp->SetEnabled(c.enabled);
            // The object takes ownership of the component; built is only a pointer for the Fill
            // pass.
            c.built = go->AddComponent(std::move(comp));
        }
        for (auto& child : p.children) Create(child, go->transform());
    }

    void Fill(ObjectPlan& p) {
        for (auto& src : p.transform) {
            FieldReader reader(Context(p, *src.scope));
            Transform* tf = p.built->transform();
            reader.Read(*src.fields, "transform", [tf](Reflector& r) { tf->Reflect(r); });
        }
        for (auto& c : p.components) {
            // The error count before reading shows whether this component's fields were read
            // cleanly. If not, the state machine check is left out, as it would report faults that
            // merely follow from the missing values.
            const size_t before = plan.errors.size();
            for (size_t i = 0; i < c.sources.size(); ++i) {
                FieldReader reader(Context(p, *c.sources[i].scope));
                Component* comp = c.built;
                // Only the first source is a whole component entry with a "type" key. Later ones
                // are the "fields" objects of overrides, where just "enabled" is left out, having
                // been applied during planning.
                if (i == 0) reader.Read(*c.sources[i].fields, c.type, [comp](Reflector& r) { comp->Reflect(r); },
                                        {"type", "enabled"});
                else reader.Read(*c.sources[i].fields, c.type, [comp](Reflector& r) { comp->Reflect(r); }, {"enabled"});
            }
            auto* sm = dynamic_cast<StateMachine*>(c.built);
            if (sm && plan.errors.size() == before) CheckStateMachine(*sm, p, c);
        }
        // Runs after the loop so that all components of this object are filled, whichever order
        // the state machine and the others are listed in.
        if (plan.checkContracts) CheckContracts(p);
        for (auto& child : p.children) Fill(child);
    }

private:
    // The label is passed as a function, so the text is put together only when it is called. It
    // captures p and scope by reference, and both must outlive the reader.
    ReadContext Context(const ObjectPlan& p, FileScope& scope) {
        return ReadContext{scope.file, [&p, &scope] { return ObjectLabel(p, scope); }, &scope.objects, &db, &plan.errors};
    }

    // A graph that names states it does not have would only fail once played.
    void CheckStateMachine(const StateMachine& sm, const ObjectPlan& p, const ComponentPlan& c) {
        if (sm.states.empty() && sm.entryState.empty() && sm.transitions.empty()) return;
        // Faults are reported against the file that wrote to the component last, which is the
        // scene if it overrides the prefab's graph.
        const FileScope& scope = *c.sources.back().scope;
        auto known = [&](const std::string& id) {
            return std::find(sm.states.begin(), sm.states.end(), id) != sm.states.end();
        };
        auto fail = [&](const std::string& field, const std::string& msg) {
            plan.errors.push_back({scope.file, 0, 0, ObjectLabel(p, scope), c.type + "." + field, msg});
        };
        if (sm.entryState.empty()) fail("entryState", "a state machine needs an entry state");
        else if (!known(sm.entryState)) fail("entryState", "unknown state '" + sm.entryState + "'");
        for (size_t i = 0; i < sm.transitions.size(); ++i) {
            const StateTransition& t = sm.transitions[i];
            std::string f = "transitions[" + std::to_string(i) + "]";
            // AnyState is accepted as the start of a transition only; the target must be a listed
            // state.
            if (t.from != StateMachine::AnyState && !known(t.from)) fail(f + ".from", "unknown state '" + t.from + "'");
            if (!known(t.to)) fail(f + ".to", "unknown state '" + t.to + "'");
            if (t.trigger.empty()) fail(f + ".trigger", "a transition needs a trigger");
        }
    }

    // Running a component's Reflect with this collector gathers the contracts it declares.
    struct ContractCollector : Reflector {
        std::vector<StateContract> found;
        void MachineContract(const StateContract& c) override { found.push_back(c); }
    };

    // The graph is reported where it was last written (a scene overriding a prefab's
    // transitions owns the fault), else where the component was.
    void CheckContracts(const ObjectPlan& p) {
        // The first state machine on the object is the one contracts are checked against. It stays
        // null when there is none, and CheckStateContract is then called with a null machine.
        const ComponentPlan* machinePlan = nullptr;
        for (auto& c : p.components)
            if (dynamic_cast<StateMachine*>(c.built)) {
                machinePlan = &c;
                break;
            }
        for (auto& c : p.components) {
            ContractCollector collector;
            c.built->Reflect(collector);
            if (collector.found.empty()) continue;
            const ComponentPlan& where = machinePlan ? *machinePlan : c;
            const FileScope& scope = where.sources.empty() ? *p.scope : *where.sources.back().scope;
            auto* machine = machinePlan ? dynamic_cast<const StateMachine*>(machinePlan->built) : nullptr;
            for (const StateContract& contract : collector.found)
                for (std::string& fault : CheckStateContract(contract, machine))
                    plan.errors.push_back({scope.file, 0, 0, ObjectLabel(p, scope), c.type, std::move(fault)});
        }
    }

    ScenePlan& plan;
    Engine& engine;
    AssetDatabase& db;
};

}  // namespace

// roots should come in empty, because on failure everything in it is destroyed. Errors left from
// planning count too, so a plan that already had some is built, checked and then always torn down.
bool BuildPlan(ScenePlan& plan, Engine& engine, AssetDatabase& db, Transform* parent,
               std::vector<GameObject*>& roots) {
    Builder builder(plan, engine, db);
    for (auto& r : plan.roots) {
        builder.Create(r, parent);
        roots.push_back(r.built);
    }
    // Starts only after every root has been created, so references between different roots resolve
    // as well.
    for (auto& r : plan.roots) builder.Fill(r);
    if (plan.errors.empty()) return true;
    engine.DestroyImmediate(roots);
    roots.clear();
    return false;
}

}  // namespace engine::data
