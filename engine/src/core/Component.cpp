/*
 * Forwards what a component asks for to its owning object and that object's engine, and makes
 * copies of components. Each forwarding method copes with a component that has no owner or engine
 * yet.
 */
#include "engine/core/Component.h"

#include "engine/core/CopyFields.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string empty;
    return owner ? owner->name : empty;
}

bool Component::isActiveAndEnabled() const { return enabledSelf && owner && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    // The object's own activity is unchanged; the engine looks at its components again and sends
    // the OnEnable or OnDisable that is now due.
    if (owner && owner->GetEngine()) owner->GetEngine()->OnActiveChanged(owner, owner->activeInHierarchy());
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine* e = owner ? owner->GetEngine() : nullptr;
    if (!e) {
        Log::Error("StartCoroutine: component is not on an object in an engine");
        return {};
    }
    if (!owner->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->name + "' is inactive");
        return {};
    }
    return e->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (owner && owner->GetEngine()) owner->GetEngine()->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (owner && owner->GetEngine()) owner->GetEngine()->StopRoutinesOf(this);
}

const std::string& Component::NoTypeName() {
    static const std::string none;
    return none;
}

// Returns null without a maker function, which Instantiate reports before skipping the component.
// The copy has no owner yet, so its enabled flag is set directly and no callbacks run.
std::unique_ptr<Component> Component::Clone() const {
    if (!makeFn) return nullptr;
    std::unique_ptr<Component> copy = makeFn();
    // Reflect only reads the source's fields.
    CopyReflectedFields(const_cast<Component&>(*this), *copy);
    copy->CopyMadeDataFrom(*this);
    // Carrying these over lets the copy be named and cloned in turn.
    copy->typeName = typeName;
    copy->makeFn = makeFn;
    copy->enabledSelf = enabledSelf;
    return copy;
}

}  // namespace engine
