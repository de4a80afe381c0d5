#pragma once
// Component types by their registered dotted name ("VantorGame.Inventories.Inventory").
// Modules register their types with an explicit call (no static-initialiser tricks).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    /// Registers T under `name`; a second registration of the name replaces the first.
    template <class T>
    void Register(const std::string& name) {
        Entry e;
        e.factory = [] { return std::unique_ptr<Component>(new T()); };
        e.maker = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        e.type = &typeid(T);
        entries[name] = std::move(e);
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
    };
    std::map<std::string, Entry> entries;
};

/// Registers the engine's own component types (Transform, StateMachine, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
