#pragma once
// Component types by their registered dotted name ("VantorGame.Inventories.Inventory").
// Modules register their types with an explicit call (no static-initialiser tricks).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ComponentRegistry() = default;
    // The name index points into the entries.
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// Registers T under `name`; a second registration of the name replaces the first.
    template <class T>
    void Register(const std::string& name) {
        Entry e;
        e.factory = [] { return std::unique_ptr<Component>(new T()); };
        e.maker = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        e.type = &typeid(T);
        e.name = &InternTypeName(name);
        Entry& kept = entries[name] = std::move(e);
        byName[name] = &kept;
    }

    bool Has(const std::string& name) const { return entries.count(name) != 0; }
    /// A new, unattached component of the named type; null when unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    /// Registered name of a component's dynamic type, or empty.
    std::string NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

    /// The process-wide registry that the loader uses.
    static ComponentRegistry& Global();

private:
    struct Entry {
        Factory factory;
        std::unique_ptr<Component> (*maker)() = nullptr;
        const std::type_info* type = nullptr;
        const std::string* name = nullptr;  // interned: components point at it
    };
    // The one string of a type name that every component of the type points at.
    static const std::string& InternTypeName(const std::string& name);
    std::map<std::string, Entry> entries;
    // Every build of a component looks its type up by name: hashed, beside the sorted list.
    std::unordered_map<std::string, const Entry*> byName;
};

/// Registers the engine's own component types (Transform, StateMachine, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
