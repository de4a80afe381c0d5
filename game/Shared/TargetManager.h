#pragma once
// A registry of targets with a nearest-target query, over a k-d tree of their transforms.
// Positions are those at Add (or at a rebuild of KdTree): call KdTree.UpdatePositions
// after targets have moved.
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Shared/ITarget.h"
#include "game/Shared/KdTree.h"

namespace Tarnix::Shared {

class TargetManager {
public:
    ::Tarnix::Shared::KdTree<engine::Transform> KdTree{false};

    /// Registers a target; registering the same transform twice is an error
    /// (std::invalid_argument) and leaves the manager as it was.
    void Add(ITarget* target);
    /// Drops every transform of the target's scene object and the target itself.
    void Remove(ITarget* instance);
    void Clear();
    /// The registered target nearest to `position`, or null when there is none.
    ITarget* FindClosest(const engine::Vector3& position);

private:
    std::unordered_map<const engine::Transform*, ITarget*> _map;
};

}  // namespace Tarnix::Shared
