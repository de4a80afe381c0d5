// Ray and overlap queries: Bullet's broadphase finds the candidates, then each
// collider's shape is tested exactly (see ShapeQueries.h).
#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "ShapeQueries.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

using detail::BodyNative;
using detail::ColliderNative;
using detail::FromBt;
using detail::ToBt;

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

struct Filter {
    LayerMask mask;
    bool triggers;
    bool Accepts(const ColliderNative* n) const {
        if (!n || !n->collider || !n->hasShape) return false;
        if (!triggers && n->collider->isTrigger()) return false;
        return mask.Contains(n->collider->gameObject()->layer());
    }
};

// Calls `visit(native, owner)` for each accepted collider of a broadphase proxy.
template <class Visit>
void ForEachCollider(const btBroadphaseProxy* proxy, const Filter& filter, Visit&& visit) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!obj) return;
    if (obj->getUserIndex() == detail::kColliderObject) {
        auto* n = static_cast<ColliderNative*>(obj->getUserPointer());
        if (filter.Accepts(n)) visit(*n, *obj);
    } else if (obj->getUserIndex() == detail::kBodyObject) {
        auto* b = static_cast<BodyNative*>(obj->getUserPointer());
        if (!b) return;
        for (ColliderNative* n : b->children)
            if (filter.Accepts(n)) visit(*n, *obj);
    }
}

struct RawHit {
    ColliderNative* native;
    float distance;
    Vector3 normal;
};

class RayVisitor final : public btBroadphaseRayCallback {
public:
    RayVisitor(const Vector3& o, const Vector3& d, float len, Filter f, bool all)
        : origin(o), dir(d), length(len), filter(f), collectAll(all) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f / d[i]);
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(proxy, filter, [&](ColliderNative& n, btCollisionObject& owner) {
            float reach = collectAll || hits.empty() ? length : hits.front().distance;
            float t;
            Vector3 normal;
            if (!detail::RayShape(n, owner, origin, dir, reach, t, normal)) return;
            if (collectAll) {
                hits.push_back({&n, t, normal});
            } else if (hits.empty() || t < hits.front().distance ||
                       (t == hits.front().distance &&
                        n.collider->InstanceId() < hits.front().native->collider->InstanceId())) {
                hits.assign(1, {&n, t, normal});
            }
        });
        return true;
    }

    std::vector<RawHit> hits;

private:
    Vector3 origin, dir;
    float length;
    Filter filter;
    bool collectAll;
};

class SphereVisitor final : public btBroadphaseAabbCallback {
public:
    SphereVisitor(btCollisionWorld& w, const Vector3& c, float r, Filter f) : world(w), center(c), radius(r), filter(f) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(proxy, filter, [&](ColliderNative& n, btCollisionObject& owner) {
            if (detail::SphereTouchesShape(world, n, owner, center, radius)) found.push_back(n.collider);
        });
        return true;
    }

    std::vector<Collider*> found;

private:
    btCollisionWorld& world;
    Vector3 center;
    float radius;
    Filter filter;
};

// Every accepted collider whose broadphase box meets a box: the candidates of a fan,
// each with its proxy's box (which holds the shape: the hit boxes' proxies hold their
// shape's own box, not the grown box of their leaf).
class BoxCandidates final : public btBroadphaseAabbCallback {
public:
    explicit BoxCandidates(Filter f) : filter(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(proxy, filter, [&](ColliderNative& n, btCollisionObject& owner) {
            found.push_back({&n, &owner, FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax)});
        });
        return true;
    }
    struct Candidate {
        ColliderNative* native;
        btCollisionObject* owner;
        Vector3 lo, hi;
    };
    std::vector<Candidate> found;

private:
    Filter filter;
};

// Hands the hit-box tree's leaves to a broadphase callback as the proxies they hold.
template <class Callback>
struct HitBoxVisit final : btDbvt::ICollide {
    explicit HitBoxVisit(Callback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    Callback& callback;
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

// Length of a ray that reaches past everything in the world, so "infinite" rays
// stay finite for the broadphase.
float EffectiveLength(PhysicsWorld::Impl& w, const Vector3& origin, float maxDistance) {
    btVector3 lo, hi;
    if (!w.WorldBounds(lo, hi)) return 0;  // empty world
    Vector3 l = FromBt(lo), h = FromBt(hi);
    if (!(l.x <= h.x)) return 0;
    Vector3 far = glm::max(glm::abs(l - origin), glm::abs(h - origin));
    return std::min(maxDistance, glm::length(far) + 1.0f);
}

std::vector<RawHit> CastRay(PhysicsWorld::Impl& w, const Vector3& origin, const Vector3& dir, float maxDistance,
                            LayerMask mask, QueryTriggerInteraction triggers, bool all) {
    if (!(maxDistance > 0) || glm::dot(dir, dir) < 1e-12f) return {};
    w.SyncIfDirty();
    float length = EffectiveLength(w, origin, maxDistance);
    if (length <= 0) return {};
    RayVisitor visit(origin, dir, length, Filter{mask, HitsTriggers(triggers)}, all);
    w.world.getBroadphase()->rayTest(ToBt(origin), ToBt(origin + dir * length), visit);
    if (mask.value & w.HitBoxLayers()) {
        HitBoxVisit<RayVisitor> leaves{visit};
        btDbvt::rayTest(w.hitBoxes.m_root, ToBt(origin), ToBt(origin + dir * length), leaves);
    }
    return std::move(visit.hits);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = math::Normalized(direction);
    auto hits = CastRay(*pimpl, origin, dir, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return MakeHit(hits.front(), origin, dir);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = math::Normalized(direction);
    auto raw = CastRay(*pimpl, origin, dir, maxDistance, layerMask, triggers, true);
    std::vector<RaycastHit> out;
    out.reserve(raw.size());
    for (auto& h : raw) out.push_back(MakeHit(h, origin, dir));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

void PhysicsWorld::RaycastDistances(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                                    LayerMask layerMask, QueryTriggerInteraction triggers, std::vector<float>& out) {
    out.assign(directions.size(), maxDistance);
    if (!(maxDistance > 0) || directions.empty()) return;
    pimpl->SyncIfDirty();
    const float length = EffectiveLength(*pimpl, origin, maxDistance);
    if (length <= 0) return;
    // Each ray lies inside the box around the origin and the rays' ends, so every
    // collider a ray could hit has its broadphase box in there too.
    std::vector<Vector3> dirs;
    dirs.reserve(directions.size());
    Vector3 lo = origin, hi = origin;
    for (const Vector3& d : directions) {
        dirs.push_back(glm::dot(d, d) < 1e-12f ? Vector3(0) : math::Normalized(d));
        const Vector3 end = origin + dirs.back() * length;
        lo = glm::min(lo, end);
        hi = glm::max(hi, end);
    }
    BoxCandidates candidates(Filter{layerMask, HitsTriggers(triggers)});
    pimpl->world.getBroadphase()->aabbTest(ToBt(lo), ToBt(hi), candidates);
    if (layerMask.value & pimpl->HitBoxLayers()) {
        HitBoxVisit<BoxCandidates> leaves{candidates};
        pimpl->hitBoxes.collideTV(pimpl->hitBoxes.m_root, btDbvtVolume::FromMM(ToBt(lo), ToBt(hi)), leaves);
    }
    if (candidates.found.empty()) return;

    // Each candidate's box lies inside a ball; a ray that misses the ball, or meets it
    // beyond the nearest hit found so far, cannot hit the shape, so only the few shapes
    // near a ray get the exact test. The ball is grown by a little more than rounding
    // can take away, so a skipped test is always one that would have failed; with the
    // candidates sorted by how near their balls come, a ray stops at the first ball
    // beyond its hit.
    struct Ball {
        Vector3 center;
        float radius;
        float near;  // distance from the origin to the ball, negative when inside it
        const BoxCandidates::Candidate* candidate;
    };
    std::vector<Ball> balls;
    balls.reserve(candidates.found.size());
    for (const BoxCandidates::Candidate& c : candidates.found) {
        const Vector3 center = (c.lo + c.hi) * 0.5f;
        const float away = glm::length(center - origin);
        const float radius = glm::length(c.hi - c.lo) * 0.5f * (1 + 1e-4f) + away * 1e-5f + 1e-4f;
        balls.push_back({center, radius, away - radius, &c});
    }
    std::sort(balls.begin(), balls.end(), [](const Ball& a, const Ball& b) { return a.near < b.near; });
    for (size_t i = 0; i < dirs.size(); ++i) {
        const Vector3& dir = dirs[i];
        if (dir == Vector3(0)) continue;
        // Nearest first, equal distances to the lower instance id, as Raycast decides.
        ColliderNative* best = nullptr;
        float bestT = length;
        for (const Ball& ball : balls) {
            if (ball.near > bestT) break;
            if (ball.near > 0) {
                const Vector3 w = ball.center - origin;
                const float along = glm::dot(w, dir);
                if (along < 0) continue;
                const Vector3 across = w - dir * along;
                if (glm::dot(across, across) > ball.radius * ball.radius) continue;
            }
            const BoxCandidates::Candidate& c = *ball.candidate;
            float t;
            Vector3 normal;
            if (!detail::RayShape(*c.native, *c.owner, origin, dir, best ? bestT : length, t, normal)) continue;
            if (!best || t < bestT || (t == bestT && c.native->collider->InstanceId() < best->collider->InstanceId())) {
                best = c.native;
                bestT = t;
            }
        }
        if (best) out[i] = bestT;
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                   QueryTriggerInteraction triggers) {
    pimpl->SyncIfDirty();
    radius = std::max(radius, 0.0f);
    SphereVisitor visit(pimpl->world, center, radius, Filter{layerMask, HitsTriggers(triggers)});
    btVector3 r(radius, radius, radius);
    pimpl->world.getBroadphase()->aabbTest(ToBt(center) - r, ToBt(center) + r, visit);
    if (layerMask.value & pimpl->HitBoxLayers()) {
        HitBoxVisit<SphereVisitor> leaves{visit};
        pimpl->hitBoxes.collideTV(pimpl->hitBoxes.m_root, btDbvtVolume::FromMM(ToBt(center) - r, ToBt(center) + r),
                                  leaves);
    }
    struct Entry {
        float distance;
        int64_t id;
        Collider* collider;
    };
    std::vector<Entry> entries;
    entries.reserve(visit.found.size());
    for (Collider* c : visit.found) entries.push_back({glm::length(c->WorldCenter() - center), c->InstanceId(), c});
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
