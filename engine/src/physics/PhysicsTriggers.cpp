// Trigger enter/exit: each fixed step every trigger runs an overlap test against the
// world; pairs that appeared get OnTriggerEnter, pairs that went get OnTriggerExit.
#include <algorithm>

#include "PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"

namespace engine {

using detail::ColliderNative;
using detail::TriggerPair;

namespace {

// Contacts deeper than this count as touching (Bullet reports points slightly apart).
constexpr float kTouchDistance = 1e-4f;

// Gathers each collider that one trigger object touches, once. Bullet asks needsCollision about a
// candidate, then reports its contact points one by one to addSingleResult.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCollector(const btCollisionObject* self) : self(self) {}

    // Replaces Bullet's own group and mask test, so a standalone trigger still finds static
    // colliders although both carry the static filter group, whose mask leaves out other statics.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!obj || obj == self) return false;
        // A body passes as a whole here; addSingleResult works out which of its colliders was
        // touched.
        if (obj->getUserIndex() == detail::kBodyObject) return true;
        if (obj->getUserIndex() != detail::kColliderObject) return false;
        // Hit boxes are for queries: no trigger hears of them.
        auto* n = static_cast<const ColliderNative*>(obj->getUserPointer());
        return n && !n->queryOnly;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouchDistance) return 0;
        // The trigger may come as either of the two wrappers, so the other side's shape and index
        // must be picked from the same one.
        bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = firstIsSelf ? w1 : w0;
        int index = firstIsSelf ? index1 : index0;
        ColliderNative* n = detail::ColliderOf(other->getCollisionObject(), other->getCollisionShape(), index);
        // One collider can report several points, such as the corners of a box lying on a surface;
        // the search keeps a single entry for it.
        if (n && n->collider && std::find(found.begin(), found.end(), n) == found.end()) found.push_back(n);
        return 0;
    }

    std::vector<ColliderNative*> found;

private:
    const btCollisionObject* self;
};

// Sends a trigger message to every live component of `go`.
void Notify(GameObject* go, bool enter, Collider* other) {
    if (!go || go->IsDestroying()) return;
    // The handlers may add, remove or destroy components, so the loop below runs over a copy of
    // references and checks each again just before its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->Components())
        if (!c->IsDestroying()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying()) continue;
        if (enter) c->OnTriggerEnter(other);
        else c->OnTriggerExit(other);
    }
}

// The trigger's object hears first, then the other's; a pair with a side already gone is dropped
// without a message.
void Deliver(const TriggerPair& p, bool enter) {
    Collider* a = p.trigger.Get();
    Collider* b = p.other.Get();
    if (!a || !b) return;
    Notify(a->gameObject(), enter, b);
    // The first call may have destroyed either side.
    a = p.trigger.Get();
    b = p.other.Get();
    if (!a || !b) return;
    Notify(b->gameObject(), enter, a);
}

}  // namespace

// Builds this step's set of touching pairs, compares it with the set kept in `pairs` from the last
// one, and sends messages only once both lists of changes are complete.
void PhysicsWorld::Impl::UpdateTriggers() {
    std::map<std::pair<int64_t, int64_t>, TriggerPair> current;
    std::vector<std::pair<int64_t, int64_t>> discovered;
    for (auto& cp : colliders.All()) {
        ColliderNative& t = *cp;
        if (!t.isTrigger || t.queryOnly || !t.object || !t.objectInWorld) continue;
        OverlapCollector collect(t.object.get());
        world.contactTest(t.object.get(), collect);
        // Sorting by instance id keeps the order of enter messages independent of the order in
        // which Bullet reports contacts.
        std::sort(collect.found.begin(), collect.found.end(), [](ColliderNative* x, ColliderNative* y) {
            return x->collider->InstanceId() < y->collider->InstanceId();
        });
        Collider* tc = t.collider;
        Rigidbody* trb = HomeOf(t);
        for (ColliderNative* o : collect.found) {
            Collider* oc = o->collider;
            if (oc == tc || oc->gameObject() == tc->gameObject()) continue;
            Rigidbody* orb = HomeOf(*o);
            // Null means no body at all, so two colliders without one are not taken for parts of
            // the same body.
            if (trb && trb == orb) continue;
            std::pair<int64_t, int64_t> key{tc->InstanceId(), oc->InstanceId()};
            TriggerPair pair{Ref<Collider>(tc), Ref<Collider>(oc)};
            if (oc->isTrigger()) {
                // Two volumes only meet when one of them moves with a body.
                if (!trb && !orb) continue;
                // Two triggers find each other in separate passes. Ordering the ids turns both (7,
                // 3) and (3, 7) into (3, 7), so the second emplace fails and the pair is announced
                // once.
                if (key.first > key.second) {
                    std::swap(key.first, key.second);
                    std::swap(pair.trigger, pair.other);
                }
            }
            if (current.emplace(key, pair).second) discovered.push_back(key);
        }
    }
    std::vector<TriggerPair> exits, enters;
    for (auto& [key, pair] : pairs)
        if (!current.count(key)) exits.push_back(pair);
    for (auto& key : discovered)
        if (!pairs.count(key)) enters.push_back(current[key]);
    // Stored before any message goes out, since a handler may unregister a collider and so edit
    // `pairs` through EndPairsOf. The loops below walk local copies.
    pairs = std::move(current);
    for (auto& p : exits) Deliver(p, false);
    for (auto& p : enters) Deliver(p, true);
}

// Ends the pairs of a collider being unregistered at once, without waiting for the next step. They
// leave `pairs` first, so the next UpdateTriggers doesn't send their exits again.
void PhysicsWorld::Impl::EndPairsOf(Collider* c) {
    std::vector<TriggerPair> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.trigger.Raw() == c || it->second.other.Raw() == c) {
            ended.push_back(it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended) {
        const Ref<Collider>& otherRef = p.trigger.Raw() == c ? p.other : p.trigger;
        if (!otherRef) continue;
        // The collider going away still hears about it when only it was switched off.
        GameObject* own = c->gameObject();
        if (own && own->activeInHierarchy() && !own->IsDestroying()) Notify(own, false, otherRef.Get());
        // Fetched anew because the handlers just run may have destroyed the other collider.
        if (Collider* other = otherRef.Get(); other && c->LivenessFlag()->alive) Notify(other->gameObject(), false, c);
    }
}

}  // namespace engine
