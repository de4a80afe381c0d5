#pragma once
// Something a TargetManager can hand out as the nearest target: all it needs is a
// transform to be placed by.
namespace engine {
class Transform;
}

namespace Tarnix::Shared {

class ITarget {
public:
    virtual ~ITarget() = default;
    /// The target's transform; its position keys the target in the spatial index.
    virtual engine::Transform* transform() const = 0;
};

}  // namespace Tarnix::Shared
