#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::BodyNative;
using detail::ColliderNative;
using detail::FromBt;
using detail::ToBt;

namespace {

int LayerOfObject(const btCollisionObject* obj) {
    if (obj->getUserIndex() == detail::kColliderObject) {
        auto* n = static_cast<ColliderNative*>(obj->getUserPointer());
        return n && n->collider ? n->collider->gameObject()->layer() : 0;
    }
    if (obj->getUserIndex() == detail::kBodyObject) {
        auto* b = static_cast<BodyNative*>(obj->getUserPointer());
        return b && b->rb ? b->rb->gameObject()->layer() : 0;
    }
    return 0;
}

// Pairs for the solver: Bullet's group test, no triggers (they run their own
// overlap tests), and the layer collision matrix.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return true;
        if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        int l0 = LayerOfObject(o0), l1 = LayerOfObject(o1);
        return !((world.ignoreLayers[l0] >> l1) & 1u);
    }

private:
    const PhysicsWorld::Impl& world;
};

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < eps;
}

// Bullet's damping keeps (1 - d)^dt of the speed per step; this makes a drag of
// `drag` keep 1 / (1 + drag * dt), the usual game-engine drag.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// How far a hit box's leaf reaches past its shape's box (metres): a walking, animated
// bone moves a few centimetres a frame.
constexpr btScalar kHitBoxMargin = 0.1f;

// Farther than any level reaches (metres): a box turned inside out by this much meets nothing.
constexpr btScalar kOutOfSight = 1e6f;

// How many records ahead a sync asks the memory for (twice that for the records' own lists).
constexpr size_t kSyncAhead = 4;

}  // namespace

void detail::SimulationWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        if (obj->isStaticOrKinematicObject() || !obj->isActive()) continue;
        if (obj->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) continue;  // kept out of sight
        updateSingleAabb(obj);
    }
}

void detail::SimulationWorld::addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    btDiscreteDynamicsWorld::addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
    constraint->setUserConstraintId(m_constraints.size() - 1);
}

void detail::SimulationWorld::removeConstraint(btTypedConstraint* constraint) {
    const int at = constraint->getUserConstraintId();
    const int last = m_constraints.size() - 1;
    if (at < 0 || at > last || m_constraints[at] != constraint) {
        btDiscreteDynamicsWorld::removeConstraint(constraint);
        return;
    }
    // Bullet's own removal finds the constraint from the front and moves the last one into
    // its place. Put it at the front for that search, then swap the front back: the list
    // ends in the very order Bullet's removal leaves, which the solver's order follows.
    m_constraints.swap(0, at);
    btDiscreteDynamicsWorld::removeConstraint(constraint);
    if (at < m_constraints.size()) {
        m_constraints.swap(0, at);
        m_constraints[at]->setUserConstraintId(at);
    }
    constraint->setUserConstraintId(-1);
}

void detail::SimulationWorld::MarkDue(BodyNative& b) {
    if (b.dueSlot >= 0 || !b.inWorld) return;
    b.dueSlot = int(due.size());
    due.push_back(&b);
}

void detail::SimulationWorld::Unlist(BodyNative& b) {
    if (b.dueSlot < 0) return;
    // The list's order does not matter: each body's velocity depends on its poses only.
    BodyNative* last = due.back();
    due[size_t(b.dueSlot)] = last;
    last->dueSlot = b.dueSlot;
    due.pop_back();
    b.dueSlot = -1;
}

bool detail::SimulationWorld::SaveKinematic(btRigidBody& body, btScalar timeStep) {
    if (body.getActivationState() == ISLAND_SLEEPING) return true;  // Bullet waits for it to wake
    if (!body.isKinematicObject()) return false;                     // listed again when it turns kinematic
    // With its two poses the same, the velocity worked out now is the one every later step
    // would work out again until something changes the body.
    const bool still = std::memcmp(&body.getInterpolationWorldTransform(), &body.getWorldTransform(), sizeof(btTransform)) == 0;
    body.saveKinematicState(timeStep);
    return !still;
}

void detail::SimulationWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == btScalar(0)) return;
    if (timeStep != lastStep) {
        // A velocity is a change of pose over the step: a new step length changes them all.
        lastStep = timeStep;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getUserIndex() != kBodyObject) continue;
            auto* b = static_cast<BodyNative*>(body->getUserPointer());
            if (SaveKinematic(*body, timeStep)) MarkDue(*b);
            else Unlist(*b);
        }
        return;
    }
    for (size_t i = 0; i < due.size();) {
        BodyNative* b = due[i];
        if (SaveKinematic(*b->body, timeStep)) ++i;
        else Unlist(*b);  // the last one moves into slot i
    }
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    filter = std::make_unique<LayerFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    DropJointsOf(nullptr);
    for (auto& jn : joints.All()) ForgetJoint(*jn);
    for (auto& [t, w] : watched)
        if (!w.Empty()) t->SetWatcher(nullptr);
    for (auto& b : bodies.All()) {
        RemoveBodyFromWorld(*b);
        if (b->rb) {
            b->rb->native = nullptr;
            b->rb->world = nullptr;
        }
    }
    for (auto& c : colliders.All()) {
        RemoveStandalone(*c);
        if (c->collider) {
            c->collider->native = nullptr;
            c->collider->world = nullptr;
        }
    }
}

BodyNative* PhysicsWorld::Impl::FindBody(Rigidbody* rb) {
    for (auto& b : bodies.All())
        if (b->rb == rb) return b.get();
    return nullptr;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderNative& c) {
    if (c.object && c.objectInWorld) world.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
    if (c.hitLeaf) hitBoxes.remove(c.hitLeaf);
    c.hitLeaf = nullptr;
}

uint32_t PhysicsWorld::Impl::HitBoxLayers() const {
    if (hitBoxes.empty()) return 0;
    return hitBoxLayerVersion == GameObject::LayerVersion() ? hitBoxLayers : ~0u;
}

int PhysicsWorld::Impl::LayerOf(ColliderNative& c) {
    if (c.layerVersion != GameObject::LayerVersion()) {
        c.layer = c.collider->gameObject()->layer();
        c.layerVersion = GameObject::LayerVersion();
    }
    return c.layer;
}

void PhysicsWorld::Impl::PlaceHitBox(ColliderNative& c, bool moved) {
    hitBoxLayers |= 1u << LayerOf(c);
    if (c.hitLeaf && !moved) return;
    // Padded as Bullet pads the boxes of its own objects.
    btVector3 lo, hi;
    c.shape->getAabb(c.worldPose, lo, hi);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    c.hitProxy.m_aabbMin = lo - pad;
    c.hitProxy.m_aabbMax = hi + pad;
    btDbvtVolume box = btDbvtVolume::FromMM(c.hitProxy.m_aabbMin, c.hitProxy.m_aabbMax);
    // Moving a leaf is a removal and an insertion, each a walk through the tree: a bone
    // that stays inside its grown box only updates its own box.
    if (c.hitLeaf) {
        hitBoxes.update(c.hitLeaf, box, kHitBoxMargin);
        return;
    }
    c.hitProxy.m_clientObject = c.object.get();
    box.Expand(btVector3(kHitBoxMargin, kHitBoxMargin, kHitBoxMargin));
    c.hitLeaf = hitBoxes.insert(box, &c.hitProxy);
}

bool PhysicsWorld::Impl::WorldBounds(btVector3& lo, btVector3& hi) {
    // Bullet merges tree boxes three lanes at a time and leaves the fourth (w) as it found
    // it, unset: take x, y and z alone, so the min and max below compare no unset lane.
    auto xyz = [](const btVector3& v) { return btVector3(v.x(), v.y(), v.z()); };
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    lo = xyz(lo);
    hi = xyz(hi);
    bool any = lo.x() <= hi.x();
    if (world.getNumCollisionObjects() == 0) any = false;
    if (!hitBoxes.empty()) {
        const btDbvtVolume& v = hitBoxes.m_root->volume;
        if (any) {
            lo.setMin(xyz(v.Mins()));
            hi.setMax(xyz(v.Maxs()));
        } else {
            lo = xyz(v.Mins());
            hi = xyz(v.Maxs());
        }
        any = true;
    }
    return any;
}

void PhysicsWorld::Impl::DetachFromBody(ColliderNative& c) {
    if (!c.body) return;
    // Its shape may be freed next: the compound must not be in the world meanwhile.
    RemoveBodyFromWorld(*c.body);
    std::erase(c.body->children, &c);
    MarkShapeDirty(*c.body);
    c.body = nullptr;
}

void PhysicsWorld::Impl::RefreshBox(BodyNative& b) {
    btRigidBody& body = *b.body;
    if (!b.children.empty()) {
        world.updateSingleAabb(&body);
        return;
    }
    // A body with no collider touches nothing and no query finds it, yet each one (a crowd's
    // animated bones) would leave a leaf in the broadphase that every box query, every moved
    // box's pair search and every step's pair update near it walks. Its leaf gets an
    // inside-out box: lower corner far above its pose, upper corner as far below. It meets no
    // box in the world and adds nothing to the bounds it is merged into, while its centre
    // stays at the pose, so the tree still sorts it among its neighbours and stays balanced.
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy || proxy->m_aabbMin.x() > proxy->m_aabbMax.x()) return;
    const btVector3 reach(kOutOfSight, kOutOfSight, kOutOfSight);
    const btVector3& at = body.getWorldTransform().getOrigin();
    world.getBroadphase()->setAabb(proxy, at + reach, at - reach, world.getDispatcher());
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyNative& b) {
    if (b.inWorld) return;
    world.addRigidBody(b.body.get());
    // Bullet's own box refresh pads the box by the contact threshold, which adding
    // does not; the step no longer refreshes kinematic bodies, so pad it here.
    RefreshBox(b);
    b.inWorld = true;
    world.MarkDue(b);
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyNative& b) {
    if (!b.inWorld) return;
    DropJointsOf(&b);
    world.removeRigidBody(b.body.get());
    world.Unlist(b);
    b.inWorld = false;
}

Rigidbody* PhysicsWorld::Impl::HomeOf(ColliderNative& c) {
    if (c.homeHierarchy != Transform::HierarchyVersion() || c.homeCensus != Rigidbody::Census()) {
        c.home = c.collider->attachedRigidbody();
        c.homeHierarchy = Transform::HierarchyVersion();
        c.homeCensus = Rigidbody::Census();
    }
    return c.home;
}

void PhysicsWorld::Impl::AssignHome(ColliderNative& c) {
    Collider* col = c.collider;
    BodyNative* want = nullptr;
    if (!col->isTrigger() && !col->isQueryOnly()) {
        Rigidbody* rb = HomeOf(c);
        if (rb && rb->native && rb->world) want = rb->native;
    }
    if (want == c.body && !(want && c.object && c.Placed())) return;
    DetachFromBody(c);
    RemoveStandalone(c);
    if (want) {
        want->children.push_back(&c);
        MarkShapeDirty(*want);
        c.body = want;
    }
}

bool PhysicsWorld::Impl::MoveHitBox(ColliderNative& c) {
    // Any field change marks the record (setters and the reflector); a change of kind
    // (trigger, query-only) or of home is a structural change, which syncs everything.
    if (c.fieldsDirty || !c.hasShape || !c.queryOnly || !c.hitLeaf || c.body || c.key.kind == ColliderKind::Mesh)
        return false;
    Transform* t = c.tf;
    if (t->lossyScale() != c.keyScale) return false;  // the shape's size follows the scale
    btTransform pose = ToBt(t->TransformPoint(c.center), t->rotation());
    bool moved = !NearlyEqual(pose, c.worldPose);
    c.worldPose = pose;
    c.object->setWorldTransform(pose);
    PlaceHitBox(c, moved);
    return true;
}

void PhysicsWorld::Impl::SyncCollider(ColliderNative& c) {
    Collider* col = c.collider;
    detail::ShapeKey key = detail::MakeShapeKey(*col);
    c.keyScale = c.tf->lossyScale();
    c.center = col->center();
    bool rebuilt = false;
    if (!c.hasShape || !(key == c.key)) {
        RemoveStandalone(c);
        if (c.body) RemoveBodyFromWorld(*c.body);
        detail::BuildShape(c, key);
        if (c.body) MarkShapeDirty(*c.body);
        rebuilt = true;
    }
    btTransform pose = detail::ShapeWorldPose(*col);
    bool moved = rebuilt || !NearlyEqual(pose, c.worldPose);
    c.worldPose = pose;
    if (c.body) return;

    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c);
        c.object->setUserIndex(detail::kColliderObject);
    }
    if (c.Placed() && (c.isTrigger != col->isTrigger() || c.queryOnly != col->isQueryOnly())) RemoveStandalone(c);
    c.isTrigger = col->isTrigger();
    c.queryOnly = col->isQueryOnly();
    if (c.queryOnly) {
        c.object->setCollisionShape(c.shape.get());
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setWorldTransform(pose);
        PlaceHitBox(c, moved);
        return;
    }
    if (!c.objectInWorld) {
        c.object->setCollisionShape(c.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(pose);
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Padded by the contact threshold, as every later refresh is (see AddBodyToWorld).
        world.updateSingleAabb(c.object.get());
        c.objectInWorld = true;
    } else if (moved) {
        c.object->setWorldTransform(pose);
        world.updateSingleAabb(c.object.get());
    }
}

void PhysicsWorld::Impl::RebuildCompound(BodyNative& b) {
    RemoveBodyFromWorld(b);
    Transform* tf = b.rb->transform();
    btTransform bodyPose = ToBt(tf->position(), tf->rotation());
    btTransform inv = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderNative* c : b.children) compound->addChildShape(inv * c->worldPose, c->shape.get());
    int flags = b.body->getCollisionFlags();
    if (b.children.empty()) {
        b.body->setCollisionShape(&emptyShape);
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        b.body->setCollisionShape(compound.get());
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    b.body->setCollisionFlags(flags);
    b.compound = std::move(compound);
    b.shapeDirty = false;
    b.propsApplied = false;
    SyncBodyProps(b);
    AddBodyToWorld(b);
}

void PhysicsWorld::Impl::SyncBodyProps(BodyNative& b) {
    Rigidbody& rb = *b.rb;
    if (b.propsApplied && b.mass == rb.mass() && b.drag == rb.drag() && b.angularDrag == rb.angularDrag() &&
        b.useGravity == rb.useGravity() && b.isKinematic == rb.isKinematic())
        return;
    bool wasIn = b.inWorld;
    // Compared with the last applied state even when a shape rebuild asked for the props
    // again: the kinematic switch may only be seen here, with the rebuild.
    bool kinematicChanged = b.everApplied && b.isKinematic != rb.isKinematic();
    if (wasIn) RemoveBodyFromWorld(b);
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        float m = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * m);
        body.setMassProps(m, inertia);
        body.forceActivationState(ACTIVE_TAG);
        if (kinematicChanged) {
            // A body let go by its animation starts from rest where the animation left it.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    body.updateInertiaTensor();
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(DampingFor(rb.drag(), fixedDt), DampingFor(rb.angularDrag(), fixedDt));
    b.mass = rb.mass();
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    b.useGravity = rb.useGravity();
    b.isKinematic = rb.isKinematic();
    b.propsApplied = true;
    b.everApplied = true;
    if (wasIn) AddBodyToWorld(b);
    world.MarkDue(b);
}

void PhysicsWorld::Impl::SyncBody(BodyNative& b) {
    if (b.shapeDirty) RebuildCompound(b);
    // Every write of a field queues a check, so with none queued the fields are as last
    // applied and the Rigidbody (a record read a frame ago, per animated bone) stays unread.
    if (!b.propsApplied || b.checkQueued) SyncBodyProps(b);
    if (!b.poseStale && !b.childMoved) return;
    b.poseStale = false;
    b.childMoved = false;
    Transform* tf = b.tf;
    Vector3 pos = tf->position();
    Quaternion rot = tf->rotation();
    btTransform pose = ToBt(pos, rot);
    btRigidBody& body = *b.body;
    if (b.isKinematic) {
        body.setWorldTransform(pose);
        world.MarkDue(b);
        // A body with no shape has no box worth keeping (a bone while it is a hit box).
        if (!b.children.empty()) world.updateSingleAabb(&body);
    } else if (pos != b.lastPosition || rot != b.lastRotation) {
        // Moved by code: teleport.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        RefreshBox(b);
    }
    b.lastPosition = pos;
    b.lastRotation = rot;
    if (b.compound && !b.children.empty()) {
        btTransform inv = pose.inverse();
        bool changed = false;
        for (int i = 0; i < int(b.children.size()); ++i) {
            btTransform local = inv * b.children[size_t(i)]->worldPose;
            if (!NearlyEqual(local, b.compound->getChildTransform(i))) {
                b.compound->updateChildTransform(i, local, false);
                changed = true;
            }
        }
        if (changed) {
            b.compound->recalculateLocalAabb();
            world.updateSingleAabb(&body);
        }
    }
}

void PhysicsWorld::Impl::OnWorldPoseStale(Transform* t) {
    auto* w = static_cast<detail::WatchedTransform*>(t->watcherCookie());
    // A transform copied with its watcher carries the original's record: not ours.
    if (!w || w->tf != t || w->queued) return;
    w->queued = true;
    stale.push_back(w);
}

void PhysicsWorld::Impl::Watch(Transform* t, ColliderNative* c, BodyNative* b) {
    detail::WatchedTransform& w = watched[t];
    w.tf = t;
    if (c) w.colliders.push_back(c);
    if (b) w.body = b;
    t->SetWatcher(this, &w);
}

void PhysicsWorld::Impl::Unwatch(Transform* t, ColliderNative* c, BodyNative* b, bool transformAlive) {
    auto it = watched.find(t);
    if (it == watched.end()) return;
    detail::WatchedTransform& w = it->second;
    if (c) std::erase(w.colliders, c);
    if (b && w.body == b) w.body = nullptr;
    if (!w.Empty()) return;
    if (transformAlive && t->watcher() == this) t->SetWatcher(nullptr);
    // Still on the stale list: the next sync forgets it (erasing from the list here
    // would make tearing down a crowd quadratic).
    if (!w.queued) watched.erase(it);
}

bool PhysicsWorld::Impl::Unqueue(detail::WatchedTransform& w) {
    w.queued = false;
    if (!w.Empty()) return true;
    watched.erase(w.tf);
    return false;
}

void PhysicsWorld::Impl::SyncAll() {
    for (detail::WatchedTransform* w : stale) {
        if (!Unqueue(*w)) continue;
        w->tf->localToWorldMatrix();  // re-arms the watch
        for (ColliderNative* c : w->colliders) c->fieldsDirty = true;
        if (w->body) w->body->poseStale = true;
    }
    stale.clear();
    hitBoxLayers = 0;
    hitBoxLayerVersion = GameObject::LayerVersion();
    for (auto& cp : colliders.All()) {
        ColliderNative& c = *cp;
        // A structural change may be a Rigidbody that came or went: look for each home again.
        c.homeCensus = ~0ull;
        bool settled = c.hasShape && !c.fieldsDirty && (c.body || c.Placed());
        // Re-parenting or a new Rigidbody above may move the collider into another body.
        AssignHome(c);
        if (c.hitLeaf) hitBoxLayers |= 1u << c.collider->gameObject()->layer();
        if (settled && (c.body || c.Placed())) continue;
        SyncCollider(c);
        c.fieldsDirty = false;
        if (c.body) c.body->childMoved = true;
    }
    for (auto& b : bodies.All()) SyncBody(*b);
    structureDirty = false;
}

void PhysicsWorld::Impl::SyncStale() {
    if (stale.empty()) return;
    std::vector<BodyNative*> touched;
    // A sync may stale more (nothing here writes poses, but keep to the list's end).
    for (size_t i = 0; i < stale.size(); ++i) {
        // After a crowd has walked and been animated, this is thousands of records that
        // were last read a frame ago: ask for the next ones while this one is synced.
        if (i + 2 * kSyncAhead < stale.size()) __builtin_prefetch(stale[i + 2 * kSyncAhead]);
        if (i + kSyncAhead < stale.size()) {
            const detail::WatchedTransform& next = *stale[i + kSyncAhead];
            next.tf->PrefetchPose();
            for (ColliderNative* c : next.colliders) __builtin_prefetch(c);
            if (next.body) __builtin_prefetch(next.body);
        }
        detail::WatchedTransform& w = *stale[i];
        if (!Unqueue(w)) continue;
        w.tf->localToWorldMatrix();  // re-arms the watch even if nothing below reads it
        for (ColliderNative* c : w.colliders) {
            if (MoveHitBox(*c)) continue;
            AssignHome(*c);
            SyncCollider(*c);
            c->fieldsDirty = false;
            if (c->body) {
                c->body->childMoved = true;
                touched.push_back(c->body);
            }
        }
        if (w.body) {
            w.body->poseStale = true;
            // A kinematic body with no collider of its own (an animated bone) depends on
            // nothing else in this sync and only takes its pose: push it now, while its
            // transform is at hand. A body whose fields may have changed waits with the
            // others, so bodies leave and re-enter Bullet's world in the same order as ever.
            BodyNative& b = *w.body;
            if (b.isKinematic && b.propsApplied && b.children.empty() && !b.checkQueued && !b.shapeDirty) SyncBody(b);
            else touched.push_back(w.body);
        }
    }
    stale.clear();
    for (BodyNative* b : touched)
        if (b->poseStale || b->childMoved) SyncBody(*b);
}

void PhysicsWorld::Impl::SyncIfDirty() {
    if (structureDirty) SyncAll();
    else SyncStale();
}

void PhysicsWorld::Impl::QueueBodyCheck(BodyNative& b) {
    if (b.checkQueued) return;
    b.checkQueued = true;
    checkQueue.push_back(&b);
}

void PhysicsWorld::Impl::MarkShapeDirty(BodyNative& b) {
    b.shapeDirty = true;
    QueueBodyCheck(b);
}

void PhysicsWorld::Impl::SyncForStep() {
    SyncIfDirty();
    // Mass, drag, gravity and kinematic changes take effect here.
    for (size_t i = 0; i < checkQueue.size(); ++i) {
        BodyNative& b = *checkQueue[i];
        // Still marked while it syncs, so the sync reads the fields (see SyncBody).
        if (b.shapeDirty || !b.propsApplied || b.mass != b.rb->mass() || b.drag != b.rb->drag() ||
            b.angularDrag != b.rb->angularDrag() || b.useGravity != b.rb->useGravity() ||
            b.isKinematic != b.rb->isKinematic())
            SyncBody(b);
        b.checkQueued = false;
    }
    checkQueue.clear();
}

void PhysicsWorld::Impl::Step(float dt) {
    fixedDt = dt;
    world.stepSimulation(dt, 0);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies.All()) {
        if (b->isKinematic || !b->inWorld || !b->body->isActive()) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform* tf = b->rb->transform();
        tf->SetPosition(FromBt(t.getOrigin()));
        tf->SetRotation(FromBt(t.getRotation()));
        b->lastPosition = tf->position();
        b->lastRotation = tf->rotation();
    }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : pimpl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(Engine&, float fixedDt) {
    pimpl->SyncForStep();
    // Hit boxes move every frame; a pass a step keeps their tree tight.
    pimpl->hitBoxes.optimizeIncremental(1);
    pimpl->SyncJoints();
    pimpl->Step(fixedDt);
    pimpl->WriteBack();
    pimpl->SyncForStep();
    pimpl->UpdateTriggers();
}

Vector3 PhysicsWorld::gravity() const { return FromBt(pimpl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    pimpl->world.setGravity(ToBt(g));
    for (auto& b : pimpl->bodies.All()) {
        if (b->useGravity && !b->isKinematic) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::SyncTransforms() { pimpl->SyncAll(); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    uint32_t b1 = 1u << layer2, b2 = 1u << layer1;
    if (ignore) {
        pimpl->ignoreLayers[layer1] |= b1;
        pimpl->ignoreLayers[layer2] |= b2;
    } else {
        pimpl->ignoreLayers[layer1] &= ~b1;
        pimpl->ignoreLayers[layer2] &= ~b2;
    }
    // Existing contact pairs were accepted under the old matrix.
    for (auto& b : pimpl->bodies.All()) {
        if (!b->inWorld) continue;
        pimpl->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b->body->getBroadphaseHandle(),
                                                                                   &pimpl->dispatcher);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (pimpl->ignoreLayers[layer1] >> layer2) & 1u;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c && c->native) c->native->fieldsDirty = true;
    pimpl->structureDirty = true;
}

void PhysicsWorld::MarkFieldsDirty(Collider* c) {
    if (c && c->native) c->native->fieldsDirty = true;
}

size_t PhysicsWorld::ColliderCount() const { return pimpl->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return pimpl->bodies.size(); }

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->world) return;
    auto n = std::make_unique<ColliderNative>();
    n->collider = c;
    n->tf = c->transform();
    c->native = n.get();
    c->world = this;
    pimpl->Watch(n->tf, n.get(), nullptr);
    pimpl->colliders.Add(std::move(n));
    pimpl->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider* c) { Unregister(c, true); }

void PhysicsWorld::Unregister(Collider* c, bool notifyExits) {
    if (!c || c->world != this) return;
    ColliderNative* n = c->native;
    c->native = nullptr;
    c->world = nullptr;
    pimpl->DetachFromBody(*n);
    pimpl->RemoveStandalone(*n);
    // Torn down without being disabled: its object (and transform) may be half freed.
    pimpl->Unwatch(n->tf, n, nullptr, notifyExits);
    pimpl->colliders.Remove(n);
    pimpl->structureDirty = true;
    if (notifyExits) pimpl->EndPairsOf(c);
    else std::erase_if(pimpl->pairs, [c](auto& kv) { return kv.second.trigger.Raw() == c || kv.second.other.Raw() == c; });
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb || rb->world) return;
    auto b = std::make_unique<BodyNative>();
    b->rb = rb;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &pimpl->emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(detail::kBodyObject);
    Transform* tf = rb->transform();
    btTransform pose = ToBt(tf->position(), tf->rotation());
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->lastPosition = tf->position();
    b->lastRotation = tf->rotation();
    rb->native = b.get();
    rb->world = this;
    b->tf = tf;
    pimpl->Watch(tf, nullptr, b.get());
    pimpl->QueueBodyCheck(*b);
    pimpl->bodies.Add(std::move(b));
    pimpl->structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) { Unregister(rb, true); }

void PhysicsWorld::Unregister(Rigidbody* rb, bool transformAlive) {
    if (!rb || rb->world != this) return;
    BodyNative* b = rb->native;
    rb->native = nullptr;
    rb->world = nullptr;
    pimpl->Unwatch(b->tf, nullptr, b, transformAlive);
    if (b->checkQueued) std::erase(pimpl->checkQueue, b);
    pimpl->RemoveBodyFromWorld(*b);
    for (ColliderNative* c : b->children) c->body = nullptr;
    b->children.clear();
    pimpl->bodies.Remove(b);
    pimpl->structureDirty = true;
}

}  // namespace engine
