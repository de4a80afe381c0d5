#include "engine/core/ComponentRegistry.h"

#include "engine/core/Camera.h"
#include "engine/core/StateMachine.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = entries.find(name);
    if (it == entries.end()) return nullptr;
    auto c = it->second.factory();
    c->typeName = name;
    c->makeFn = it->second.maker;
    return c;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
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
