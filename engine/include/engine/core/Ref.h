#pragma once
// Weak reference to an object or component. It reads empty once the target is
// destroyed ("gone"), and is empty from the start when it was never set ("none").
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : flag(other.Flag()), ptr(other.Raw()) {}

    void Reset(T* target = nullptr) {
        ptr = target;
        const Object* obj = target ? AsObject(target) : nullptr;
        if (obj) {
            flag = obj->LivenessFlag();
        } else if (target) {
            // A plain value that is not a scene object never goes away.
            flag = std::make_shared<Liveness>();
        } else {
            flag.reset();
        }
    }

    /// The target, or null when none or gone.
    T* Get() const { return (flag && flag->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when a target was set and has since been destroyed.
    bool IsGone() const { return flag && !flag->alive; }
    /// True when no target was ever set.
    bool IsNone() const { return !flag; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // Used by conversions and by clone remapping; not for game code.
    const std::shared_ptr<Liveness>& Flag() const { return flag; }
    T* Raw() const { return ptr; }

private:
    template <class U>
    static const Object* AsObject(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return static_cast<const Object*>(p);
        } else {
            // Interfaces (ISaveable, IAction...) reach their object through RTTI.
            return dynamic_cast<const Object*>(p);
        }
    }

    std::shared_ptr<Liveness> flag;
    T* ptr = nullptr;
};

}  // namespace engine
