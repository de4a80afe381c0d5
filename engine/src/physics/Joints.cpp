// The physics world's side of joints: Bullet constraints built between two bodies once both
// are in the simulation, and dropped before either leaves it (Bullet keeps raw pointers to
// its bodies in each constraint).
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/physics/Joint.h"

namespace engine {

using detail::BodyNative;
using detail::FromBt;
using detail::ToBt;
using detail::JointNative;

namespace {

constexpr int kJointSolverIterations = 40;

// A frame whose `from` axis (X for cone-twist, Z for a hinge) lies along `axis`.
btQuaternion FrameRotation(const Vector3& axis, const btVector3& from) {
    Vector3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0, 1, 0);
    btVector3 to = ToBt(a);
    if (from.dot(to) < -0.9999f) return btQuaternion(btVector3(0, 1, 0).cross(from).length() > 1e-3f ? btVector3(0, 1, 0) : btVector3(1, 0, 0), SIMD_PI);
    return shortestArcQuat(from, to);
}

}  // namespace

void PhysicsWorld::Impl::SyncJoints() {
    if (!jointsPending) return;
    jointsPending = false;
    for (auto& jn : joints.All()) {
        if (jn->constraint) continue;
        Joint* j = jn->joint;
        Rigidbody* self = j->Body();
        Rigidbody* other = j->ConnectedBody();
        BodyNative* a = self ? self->native : nullptr;
        BodyNative* b = other ? other->native : nullptr;
        if (!a || !b || a == b || !a->inWorld || !b->inWorld) {
            jointsPending = true;  // tried again every step
            continue;
        }
        const btTransform& worldA = a->body->getWorldTransform();
        const btTransform& worldB = b->body->getWorldTransform();
        const bool hinge = j->kind == JointKind::Hinge;
        btTransform frameA(FrameRotation(j->axis, hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0)), ToBt(j->anchor));
        btTransform frameB = worldB.inverse() * worldA * frameA;
        if (hinge) {
            auto h = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB);
            h->setLimit(btScalar(glm::radians(j->lowLimit)), btScalar(glm::radians(j->highLimit)));
            jn->constraint = std::move(h);
        } else {
            auto c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
            btScalar swing = btScalar(glm::radians(j->swingLimit));
            c->setLimit(swing, swing, btScalar(glm::radians(j->twistLimit)));
            jn->constraint = std::move(c);
        }
        jn->a = a;
        jn->b = b;
        a->joints.push_back(jn.get());
        b->joints.push_back(jn.get());
        j->restRotation = glm::inverse(other->transform()->rotation()) * self->transform()->rotation();
        // The two parts of a limb overlap at the joint: they must not push each other apart.
        world.addConstraint(jn->constraint.get(), true);
        // Chains of joints (a whole body) settle only with more solver passes than loose
        // bodies need; the default leaves limbs pinned under the body pulled off their joints.
        if (world.getSolverInfo().m_numIterations < kJointSolverIterations)
            world.getSolverInfo().m_numIterations = kJointSolverIterations;
    }
}

void PhysicsWorld::Impl::DropConstraint(JointNative& jn) {
    world.removeConstraint(jn.constraint.get());
    std::erase(jn.a->joints, &jn);
    std::erase(jn.b->joints, &jn);
    jn.constraint.reset();
    jn.a = jn.b = nullptr;
}

void PhysicsWorld::Impl::DropJointsOf(BodyNative* body) {
    if (!body) {
        for (auto& jn : joints.All())
            if (jn->constraint) DropConstraint(*jn);
        jointsPending = true;
        return;
    }
    if (body->joints.empty()) return;
    // In the order the joints were registered: Bullet's list of constraints depends on the
    // order they are taken out in.
    std::vector<JointNative*> going = body->joints;
    std::sort(going.begin(), going.end(), [](const JointNative* x, const JointNative* y) { return x->slot < y->slot; });
    for (JointNative* jn : going) DropConstraint(*jn);
    jointsPending = true;
}

void PhysicsWorld::Impl::ForgetJoint(JointNative& jn) {
    jn.joint->native = nullptr;
    jn.joint->world = nullptr;
}

void PhysicsWorld::Register(Joint* j) {
    if (!j || j->world == this) return;
    auto jn = std::make_unique<JointNative>();
    jn->joint = j;
    j->native = jn.get();
    j->world = this;
    pimpl->joints.Add(std::move(jn));
    pimpl->jointsPending = true;
}

void PhysicsWorld::Unregister(Joint* j) {
    if (!j || j->world != this) return;
    JointNative* jn = j->native;
    if (jn->constraint) pimpl->DropConstraint(*jn);
    j->native = nullptr;
    j->world = nullptr;
    pimpl->joints.Remove(jn);
}

size_t PhysicsWorld::JointCount() const {
    size_t n = 0;
    for (auto& jn : pimpl->joints.All()) n += jn->constraint ? 1 : 0;
    return n;
}

bool Joint::IsBuilt() const { return native && native->constraint; }

}  // namespace engine
