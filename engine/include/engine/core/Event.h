#pragma once
// Event lists: listeners called in insertion order. A listener removed during Invoke
// is not called afterwards; one added during Invoke is first called by the next Invoke.
// Listeners authored in data (persistent calls) run before the ones added by code.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Argument.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// A listener bound in data: a method by name on a component of a target object.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // registered type name; empty means the first component that has the method
    std::string method;
    Argument argument;      // constant argument; none means the event's own argument (if any) is passed
};

class Component;
struct MethodInfo;
/// Looks up a method declared bindable in the component's Reflect; false when absent.
bool FindBindableMethod(Component& c, const std::string& method, MethodInfo& out);

/// Calls one persistent call, passing `dynamicArg` when the call has no constant of its own.
/// Logs an error naming the call when the target, component or method is missing.
void InvokePersistentCall(const PersistentCall& call, const Argument& dynamicArg);

/// Non-template part of every event, so data binding can reach any event field.
class EventBase {
public:
    std::vector<PersistentCall> persistentCalls;
    virtual ~EventBase() = default;
    /// Number of listeners added by code (persistent calls not counted).
    virtual int ListenerCount() const = 0;
};

template <class... Args>
class Event : public EventBase {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    // Copies carry the persistent calls only: listeners added by code belong to the original.
    Event(const Event& o) : EventBase() { persistentCalls = o.persistentCalls; }
    Event& operator=(const Event& o) {
        persistentCalls = o.persistentCalls;
        return *this;
    }

    /// Adds a listener; returns its id for RemoveListener.
    int AddListener(Fn fn) { return Add(std::move(fn), nullptr, {}, nullptr); }

    /// Adds a listener that is skipped once `guard` is destroyed.
    int AddListener(const Object* guard, Fn fn) {
        return Add(std::move(fn), nullptr, {}, guard ? guard->LivenessFlag() : nullptr);
    }

    /// Adds a member-function listener; the same (object, method) pair removes it again.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    int AddListener(T* obj, M method) {
        Identity id = MakeIdentity(method);
        std::shared_ptr<Liveness> flag;
        if constexpr (std::is_base_of_v<Object, T>) flag = obj->LivenessFlag();
        return Add([obj, method](Args... a) { (obj->*method)(a...); }, obj, id, flag);
    }

    void RemoveListener(int id) {
        for (auto& l : listeners)
            if (l.id == id) l.removed = true;
        Compact();
    }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(T* obj, M method) {
        Identity id = MakeIdentity(method);
        for (auto& l : listeners)
            if (!l.removed && l.object == obj && l.identity == id) l.removed = true;
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& l : listeners) l.removed = true;
        Compact();
    }

    int ListenerCount() const override {
        int n = 0;
        for (auto& l : listeners) n += l.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        if (!persistentCalls.empty()) {
            Argument dyn = DynamicArgument(args...);
            auto calls = persistentCalls;  // a call may rebind the event
            for (auto& c : calls) InvokePersistentCall(c, dyn);
        }
        ++depth;
        size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            // Copy: a listener may add listeners and reallocate the vector.
            if (listeners[i].removed) continue;
            if (listeners[i].guard && !listeners[i].guard->alive) continue;
            Fn fn = listeners[i].fn;
            fn(args...);
        }
        --depth;
        Compact();
    }

private:
    using Identity = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        int id;
        Fn fn;
        const void* object;
        Identity identity;
        std::shared_ptr<Liveness> guard;
        bool removed = false;
    };

    template <class M>
    static Identity MakeIdentity(M method) {
        Identity id{};
        static_assert(sizeof(M) <= sizeof(Identity));
        std::memcpy(id.data(), &method, sizeof(M));
        return id;
    }

    static Argument DynamicArgument() { return {}; }
    template <class A, class... Rest>
    static Argument DynamicArgument(const A& a, const Rest&...) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, bool>) return a;
        else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return int32_t(a);
        else if constexpr (std::is_floating_point_v<D>) return float(a);
        else if constexpr (std::is_convertible_v<D, std::string>) return std::string(a);
        else return {};
    }

    int Add(Fn fn, const void* obj, Identity id, std::shared_ptr<Liveness> guard) {
        int lid = ++nextId;
        listeners.push_back(Listener{lid, std::move(fn), obj, id, std::move(guard)});
        return lid;
    }

    void Compact() {
        if (depth == 0) std::erase_if(listeners, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners;
    int nextId = 0;
    int depth = 0;
};

}  // namespace engine
