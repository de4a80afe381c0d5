#pragma once
// Base for components that work on one sibling component: it is looked up once, at creation.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tarnix::Shared {

template <class T>
class ComponentGet : public engine::Component {
public:
    /// The sibling of type T found at creation, or null.
    T* Comp() const { return comp.Get(); }
    void Awake() override { comp = engine::Ref<T>(GetComponent<T>()); }

private:
    engine::Ref<T> comp;
};

}  // namespace Tarnix::Shared
