/*
 * Holds a joint's settings and registers it with the physics world while enabled. The world builds
 * the constraint later, once both bodies are in the simulation, and writes restRotation at that
 * moment. DeviationFromRest measures the bodies' present pose against it.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    // Unregister clears world, so a joint already disabled skips this.
    if (world) world->Unregister(this);
}

void Joint::Reflect(Reflector& r) {
    r.Field("connectedBody", connectedBody);
    r.Field("kind", kind);
    r.Field("anchor", anchor);
    r.Field("axis", axis);
    r.Field("swingLimit", swingLimit);
    r.Field("twistLimit", twistLimit);
    r.Field("lowLimit", lowLimit);
    r.Field("highLimit", highLimit);
}

void Joint::OnEnable() {
    Engine* e = gameObject()->GetEngine();
    if (PhysicsWorld* w = e ? e->GetSubsystem<PhysicsWorld>() : nullptr) w->Register(this);
}

void Joint::OnDisable() {
    if (world) world->Unregister(this);
}

Rigidbody* Joint::Body() const { return GetComponent<Rigidbody>(); }

Rigidbody* Joint::ConnectedBody() const {
    // An explicitly set body wins; otherwise the nearest ancestor with a Rigidbody is used. The
    // walk starts at the parent, so it can't find this joint's own body.
    if (Rigidbody* rb = connectedBody.Get()) return rb;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}


Vector2 Joint::DeviationFromRest() const {
    Rigidbody* self = Body();
    Rigidbody* other = ConnectedBody();
    if (!self || !other) return {0, 0};
    // Same formula as SyncJoints uses for restRotation, so an unmoved pair gives an identity
    // change.
    Quaternion relative = glm::inverse(other->transform()->rotation()) * self->transform()->rotation();
    // The change since rest, in this body's own frame.
    Quaternion change = glm::inverse(restRotation) * relative;
    Vector3 a = glm::normalize(axis);
    Vector3 moved = change * a;
    // The clamp keeps a dot product rounded past 1 from turning into NaN.
    float swing = glm::degrees(std::acos(std::clamp(glm::dot(a, moved), -1.0f, 1.0f)));
    // Twist: the rotation left about the axis once the swing is taken out.
    Vector3 v(change.x, change.y, change.z);
    Vector3 along = a * glm::dot(v, a);
    Quaternion twist = glm::normalize(Quaternion(change.w, along.x, along.y, along.z));
    // q and -q are the same rotation, hence abs: the angle is unsigned, 0 to 180. A quarter turn
    // about the axis has w = 0.707 and gives 90.
    float twistAngle = glm::degrees(2.0f * std::acos(std::clamp(std::abs(twist.w), 0.0f, 1.0f)));
    return {swing, twistAngle};
}

}  // namespace engine
