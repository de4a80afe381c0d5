/*
 * Keeps two structures in step: a k-d tree that finds the nearest transform, and a map that turns
 * that transform back into its target. Add enters a target in both, and FindClosest asks the tree
 * first and the map second, giving null if either has no answer.
 */
#include "game/Shared/TargetManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace Tarnix::Shared {

void TargetManager::Add(ITarget* target) {
    if (!target || !target->transform()) throw std::invalid_argument("TargetManager.Add: a target without a transform");
    engine::Transform* t = target->transform();
    // The map is checked first so that a refused target does not stay in the tree.
    if (_map.count(t))
        throw std::invalid_argument("TargetManager.Add: target '" + t->gameObject()->name + "' is already registered");
    _map.emplace(t, target);
    KdTree.Add(t);
}

void TargetManager::Remove(ITarget* instance) {
    if (!instance) return;
    engine::Transform* t = instance->transform();
    if (!t) return;
    engine::GameObject* owner = t->gameObject();
    // A destroyed transform reads as null here, so it is tested before its scene object is asked
    // for.
    KdTree.RemoveAll([owner](engine::Transform* x) { return x && x->gameObject() == owner; });
    _map.erase(t);
}

void TargetManager::Clear() {
    KdTree.Clear();
    _map.clear();
}

ITarget* TargetManager::FindClosest(const engine::Vector3& position) {
    engine::Transform* t = KdTree.FindClosest(position);
    if (!t) return nullptr;
    auto it = _map.find(t);
    return it == _map.end() ? nullptr : it->second;
}

}  // namespace Tarnix::Shared
