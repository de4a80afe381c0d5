#pragma once
// A scene object: name, tag, layer, active flag, a Transform and owned components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layerIndex; }
    /// Sets the layer (0..31); values outside are clamped.
    void SetLayer(int value);
    /// Bumped whenever any object's layer changes (caches sorted by layer poll it).
    static uint64_t LayerVersion() { return layerVersion; }

    Transform* transform() const { return transformPtr; }

    /// The object's own active flag.
    bool activeSelf() const { return active; }
    /// Active, and every ancestor active.
    bool activeInHierarchy() const { return activeHier; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component of type T; it is awoken and enabled at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_default_constructible_v<T>) {
            SetMaker(raw, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
        }
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds an already built component (used by the loader's factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : components) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// First T on this object or its descendants, depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeHier) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transformPtr->Children()) {
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants, in hierarchy order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->Parent()) {
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    GameObject* Parent() const;
    Engine* GetEngine() const { return engine; }
    /// Scene this object belongs to (0 when created outside any scene load).
    int SceneId() const { return sceneId; }
    bool IsPersistent() const { return persistent; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeHier) return;
        for (auto& c : components) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : transformPtr->Children()) {
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
        }
    }
    static void SetMaker(Component* c, std::unique_ptr<Component> (*fn)());
    void AttachComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformPtr = nullptr;
    Engine* engine = nullptr;
    int layerIndex = 0;
    static inline uint64_t layerVersion = 0;
    int sceneId = 0;
    bool active = true;
    bool activeHier = true;
    bool persistent = false;
};

template <class T> T* Component::GetComponent() const { return owner ? owner->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return owner ? owner->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
