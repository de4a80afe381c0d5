#pragma once
// A component: behaviour attached to a GameObject, driven by the engine's lifecycle.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Reflector;
class Engine;
class ComponentRegistry;
struct ComponentKind;

class Component : public Object {
public:
    Component() = default;
    // Copies are made by Clone (a fresh component, then its reflected fields), never by a
    // copy constructor that could forget a field.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    /// The object's name (same as gameObject()->name).
    const std::string& name() const;

    /// Whether this component runs its per-frame callbacks.
    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Registered dotted type name (empty for types never registered).
    const std::string& TypeName() const { return typeName ? *typeName : NoTypeName(); }

    // Lifecycle, overridden by game components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Trigger-volume notifications, with the other collider's component.
    virtual void OnTriggerEnter(Component* /*other*/) {}
    virtual void OnTriggerExit(Component* /*other*/) {}
    /// Application pause/resume and quit notifications.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Declares designer fields and bindable methods for loading, cloning and binding.
    virtual void Reflect(Reflector& /*r*/) {}

    /// Whether the engine calls Update/LateUpdate/FixedUpdate on this type; components
    /// with no per-frame work may return false to stay out of the frame loop.
    virtual bool WantsUpdates() const { return true; }

    /// Starts a timed routine owned by this component; it runs until it finishes,
    /// is stopped, the component is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Copy of this component: a new one of its type with every reflected field copied
    /// (runtime members start as in a new component); null when the type cannot be made
    /// without arguments.
    std::unique_ptr<Component> Clone() const;

protected:
    /// Called on a fresh copy after its reflected fields were copied: for data made by
    /// code that must travel with the copy although it is no designer field (a procedural
    /// mesh). Designer fields never go here.
    virtual void CopyMadeDataFrom(const Component&) {}

public:

    // Component lookups on this component's object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    static const std::string& NoTypeName();
    GameObject* owner = nullptr;
    const std::string* typeName = nullptr;  // the registry's interned name; null when unnamed
    using MakeFn = std::unique_ptr<Component> (*)();
    MakeFn makeFn = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;  // OnEnable delivered and OnDisable not yet
    int64_t updateSlot = -1;  // index in the engine's per-frame list
    ComponentKind* kind = nullptr;  // the engine's list of live components of this exact type
    size_t kindSlot = 0;            // index in that list
};

}  // namespace engine
