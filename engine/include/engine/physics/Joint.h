#pragma once
// A joint between this object's Rigidbody and the body it hangs from: a cone-twist joint
// (shoulders, hips, neck: swings within a cone and twists a little about the bone) or a
// hinge (elbows, knees: bends about one axis within a range). The physics world builds it
// whenever both bodies are in the simulation, from their poses at that moment: the limits
// are measured from that rest pose.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointNative;
}

enum class JointKind { ConeTwist, Hinge };

template <>
struct EnumNames<JointKind> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"ConeTwist", "Hinge"}, 0};
        return info;
    }
};

class Joint : public Component {
public:
    /// The body this one hangs from; none: the nearest Rigidbody on an object above this one.
    Ref<Rigidbody> connectedBody;
    JointKind kind = JointKind::ConeTwist;
    /// The joint's point, in this object's local space.
    Vector3 anchor{0, 0, 0};
    /// Local axis: the bone's length for a cone-twist joint, the bending axis for a hinge.
    Vector3 axis{0, 1, 0};
    /// Cone-twist: the widest swing away from the rest pose, and the twist either way (degrees).
    float swingLimit = 45;
    float twistLimit = 20;
    /// Hinge: the bend range from the rest pose (degrees), about `axis`.
    float lowLimit = -90;
    float highLimit = 90;

    Joint() = default;
    ~Joint() override;

    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    /// The body on this object.
    Rigidbody* Body() const;
    /// The body joined to: `connectedBody`, else the nearest one above.
    Rigidbody* ConnectedBody() const;
    /// Whether the joint is in the simulation now.
    bool IsBuilt() const;
    /// This body's rotation relative to the connected body's when the joint was last built.
    const Quaternion& RestRotation() const { return restRotation; }
    /// How far the pose has moved from rest, in degrees: the swing of the joint's axis and
    /// the twist about it (for a hinge, the bend about the axis and the swing off it).
    Vector2 DeviationFromRest() const;

    /// Internal: set by the physics world.
    detail::JointNative* native = nullptr;
    PhysicsWorld* world = nullptr;
    Quaternion restRotation{1, 0, 0, 0};
};

}  // namespace engine
