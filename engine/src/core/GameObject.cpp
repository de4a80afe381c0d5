/*
 * Builds a game object around its Transform and keeps its components, layer and active state. The
 * Transform is created in the constructor and also carries the hierarchy, so parent and child
 * lookups go through it. Once an engine is set, activation changes and newly attached components
 * are reported to it; without one, the object updates its own subtree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transformPtr = t.get();
    t->owner = this;
    // Static because the component keeps a pointer to this string.
    static const std::string transformName = "Transform";
    t->typeName = &transformName;
    SetMaker(t.get(), []() -> std::unique_ptr<Component> { return std::make_unique<Transform>(); });
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    for (auto& c : components) c->MarkDead();
    MarkDead();
}

void GameObject::SetLayer(int value) {
    // Out-of-range values are clamped, so 40 becomes 31, and the version rises only if the clamped
    // layer differs.
    const int layer = std::clamp(value, 0, 31);
    if (layer != layerIndex) ++layerVersion;
    layerIndex = layer;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    if (engine) {
        engine->OnActiveChanged(this, value);
    } else {
        UpdateActiveInHierarchy(Parent() ? Parent()->activeHier : true);
    }
}

// An inactive ancestor turns off the whole subtree, yet each object's own active flag is kept for
// when that ancestor returns.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeHier = parentActive && active;
    for (Transform* c : transformPtr->Children()) c->gameObject()->UpdateActiveInHierarchy(activeHier);
}

GameObject* GameObject::Parent() const {
    Transform* p = transformPtr->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetMaker(Component* c, std::unique_ptr<Component> (*fn)()) {
    if (!c->makeFn) c->makeFn = fn;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (engine) engine->OnComponentAttached(raw);
}

}  // namespace engine
