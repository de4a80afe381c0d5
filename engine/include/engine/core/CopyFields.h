#pragma once
// Copies a component's designer fields (everything its Reflect lists) onto another of the
// same type. Instantiate builds copies this way: a fresh component of the type, then its
// fields, so runtime members start as in a new component and a field is never forgotten.
namespace engine {

class Component;

/// Copies every reflected field of `from` onto `to`, which must be of the same type:
/// values, lists (resized), nested records, references (the same targets), assets, and the
/// events' data-bound listeners (listeners added by code stay with the original).
void CopyReflectedFields(Component& from, Component& to);

}  // namespace engine
