// Ray and overlap queries against the Bullet world.
#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

using detail::ColliderNative;
using detail::FromBt;
using detail::ToBt;

namespace {

constexpr float kTouchDistance = 1e-4f;

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool Accepts(const ColliderNative* n, LayerMask mask, bool triggers) {
    if (!n || !n->collider) return false;
    if (!triggers && n->collider->isTrigger) return false;
    return mask.Contains(n->collider->gameObject()->layer());
}

// Cheap early reject for standalone objects; bodies are checked per child.
bool ProxyMayPass(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!obj) return false;
    if (obj->getUserIndex() == detail::kColliderObject)
        return Accepts(static_cast<const ColliderNative*>(obj->getUserPointer()), mask, triggers);
    return obj->getUserIndex() == detail::kBodyObject;
}

struct RawHit {
    ColliderNative* native;
    float distance;
    Vector3 normal;
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const Vector3& o, const Vector3& d, float len, LayerMask m, bool trig, bool all)
        : origin(o), dir(d), length(len), mask(m), triggers(trig), collectAll(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderNative* n = detail::ColliderOf(r.m_collisionObject, nullptr, child);
        if (!Accepts(n, mask, triggers)) return m_closestHitFraction;
        // A ray leaving a solid shape does not hit it.
        if (n->collider->ContainsPoint(origin)) return m_closestHitFraction;
        btVector3 nrm = normalInWorldSpace ? r.m_hitNormalLocal : n->worldPose.getBasis() * r.m_hitNormalLocal;
        Vector3 normal = math::Normalized(FromBt(nrm));
        if (n->collider->Kind() == ColliderKind::Mesh && glm::dot(normal, dir) > 0) normal = -normal;
        float distance = float(r.m_hitFraction) * length;
        if (collectAll) {
            auto it = std::find_if(hits.begin(), hits.end(), [n](const RawHit& h) { return h.native == n; });
            if (it == hits.end()) hits.push_back({n, distance, normal});
            else if (distance < it->distance) *it = {n, distance, normal};
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        hits.assign(1, {n, distance, normal});
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<RawHit> hits;

private:
    Vector3 origin, dir;
    float length;
    LayerMask mask;
    bool triggers;
    bool collectAll;
};

class SphereCollector final : public btCollisionWorld::ContactResultCallback {
public:
    SphereCollector(const btCollisionObject* q, LayerMask m, bool trig) : query(q), mask(m), triggers(trig) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask, triggers); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouchDistance) return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        ColliderNative* n =
            detail::ColliderOf(other->getCollisionObject(), other->getCollisionShape(), firstIsQuery ? index1 : index0);
        if (Accepts(n, mask, triggers) && std::find(found.begin(), found.end(), n) == found.end()) found.push_back(n);
        return 0;
    }

    std::vector<ColliderNative*> found;

private:
    const btCollisionObject* query;
    LayerMask mask;
    bool triggers;
};

RaycastHit MakeHit(const RawHit& h, const Vector3& origin, const Vector3& dir) {
    RaycastHit out;
    out.collider = h.native->collider;
    out.gameObject = out.collider->gameObject();
    out.distance = h.distance;
    out.point = origin + dir * h.distance;
    out.normal = h.normal;
    return out;
}

// Length of a ray that reaches past everything in the world (keeps Bullet's
// fractions precise for "infinite" rays).
float EffectiveLength(btDiscreteDynamicsWorld& world, const Vector3& origin, float maxDistance) {
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    Vector3 l = FromBt(lo), h = FromBt(hi);
    if (!(l.x <= h.x)) return 0;  // empty world
    Vector3 far = glm::max(glm::abs(l - origin), glm::abs(h - origin));
    float reach = glm::length(far) + 1.0f;
    return std::min(maxDistance, reach);
}

std::vector<RawHit> CastRay(PhysicsWorld::Impl& w, const Vector3& origin, const Vector3& dir, float maxDistance,
                            LayerMask mask, QueryTriggerInteraction triggers, bool all, float& length) {
    length = 0;
    if (!(maxDistance > 0) || glm::dot(dir, dir) < 1e-12f) return {};
    w.SyncIfDirty();
    length = EffectiveLength(w.world, origin, maxDistance);
    if (length <= 0) return {};
    RayCollector collect(origin, dir, length, mask, HitsTriggers(triggers), all);
    w.world.rayTest(ToBt(origin), ToBt(origin + dir * length), collect);
    return std::move(collect.hits);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = math::Normalized(direction);
    float length;
    auto hits = CastRay(*pimpl, origin, dir, maxDistance, layerMask, triggers, false, length);
    if (hits.empty()) return std::nullopt;
    return MakeHit(hits.front(), origin, dir);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = math::Normalized(direction);
    float length;
    auto raw = CastRay(*pimpl, origin, dir, maxDistance, layerMask, triggers, true, length);
    std::vector<RaycastHit> out;
    out.reserve(raw.size());
    for (auto& h : raw) out.push_back(MakeHit(h, origin, dir));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                   QueryTriggerInteraction triggers) {
    pimpl->SyncIfDirty();
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereCollector collect(&query, layerMask, HitsTriggers(triggers));
    pimpl->world.contactTest(&query, collect);
    struct Entry {
        float distance;
        int64_t id;
        Collider* collider;
    };
    std::vector<Entry> entries;
    entries.reserve(collect.found.size());
    for (ColliderNative* n : collect.found)
        entries.push_back({glm::length(n->collider->WorldCenter() - center), n->collider->InstanceId(), n->collider});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.id < b.id;
    });
    std::vector<Collider*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.collider);
    return out;
}

}  // namespace engine
