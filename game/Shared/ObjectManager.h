#pragma once
// A list of components with a nearest-object query over a k-d tree of them. Positions
// are those at Add (or at a rebuild of KdTree): call KdTree.UpdatePositions after the
// objects have moved.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/Shared/KdTree.h"

namespace Tarnix::Shared {

template <class T>
class ObjectManager {
public:
    std::vector<engine::Ref<T>> List;
    ::Tarnix::Shared::KdTree<T> KdTree{false};

    int32_t Count() const { return static_cast<int32_t>(List.size()); }

    void Add(T* obj) {
        List.emplace_back(obj);
        KdTree.Add(obj);
    }
    template <class Range>
    void AddRange(const Range& objs) {
        for (auto* obj : objs) List.emplace_back(obj);
        for (auto* obj : objs) KdTree.Add(obj);
    }
    /// Removes the first occurrence from List and, from the tree, every object on the
    /// same scene object.
    void Remove(T* instance) {
        if (!instance) return;
        auto it = std::find_if(List.begin(), List.end(), [instance](const engine::Ref<T>& r) { return r.Get() == instance; });
        if (it != List.end()) List.erase(it);
        engine::GameObject* owner = instance->gameObject();
        KdTree.RemoveAll([owner](T* x) { return x && x->gameObject() == owner; });
    }
    /// The object nearest to `position`, or null when there is none.
    T* FindClosest(const engine::Vector3& position) { return KdTree.FindClosest(position); }
    void Clear() {
        List.clear();
        KdTree.Clear();
    }
};

}  // namespace Tarnix::Shared
