/*
 * Creates components by registered name and finds the name of a given component. Create stamps the
 * name and maker onto the new component, which is what Component::Clone later relies on.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Camera.h"
#include "engine/core/StateMachine.h"

#include <mutex>
#include <unordered_set>

namespace engine {

const std::string& ComponentRegistry::InternTypeName(const std::string& name) {
    static std::mutex lock;
    // Never shrinks: a component may outlive the registry that made it.
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> hold(lock);
    // The reference stays valid as more names come in, because an unordered_set does not move its
    // elements when it grows.
    return *names.insert(name).first;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = byName.find(name);
    if (it == byName.end()) return nullptr;
    auto c = it->second->factory();
    c->typeName = it->second->name;
    c->makeFn = it->second->maker;
    return c;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    // The stamped name wins. Otherwise the exact runtime type is compared, so a class derived from
    // a registered one is not matched; the result is then empty.
    if (!c.TypeName().empty()) return c.TypeName();
    for (auto& [name, e] : entries)
        if (*e.type == typeid(c)) return name;
    return {};
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, e] : entries) out.push_back(name);
    return out;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<StateMachine>("StateMachine");
    registry.Register<Camera>("Camera");
}

}  // namespace engine
