#pragma once
// Private state of PhysicsWorld: the Bullet world and the record kept per collider
// and per body. Shared by the files of the physics area only.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

/// Records kept in registration order, the order the world walks them (which fixes the
/// order bodies and constraints enter Bullet). One that goes is freed at once and leaves
/// an empty slot; the gaps close before the next walk, so a crowd leaving at once costs
/// one pass instead of one pass per record. T keeps its index in `slot`.
template <class T>
class RecordList {
public:
    T& Add(std::unique_ptr<T> p) {
        p->slot = items.size();
        items.push_back(std::move(p));
        return *items.back();
    }
    void Remove(T* p) {
        items[p->slot].reset();
        ++gaps;
    }
    /// Every live record, in registration order. Nothing may be removed during the walk.
    std::vector<std::unique_ptr<T>>& All() const {
        if (gaps) Compact();
        return items;
    }
    size_t size() const { return items.size() - gaps; }

private:
    void Compact() const {
        size_t n = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i]) continue;
            items[i]->slot = n;
            if (i != n) items[n] = std::move(items[i]);
            ++n;
        }
        items.resize(n);
        gaps = 0;
    }
    mutable std::vector<std::unique_ptr<T>> items;
    mutable size_t gaps = 0;
};

struct BodyNative;
struct ColliderNative;
struct JointNative;

/// What the world keeps per transform that carries a registered collider or body.
/// The transform holds a pointer to it (its watcher cookie), so a pose change finds it
/// without a lookup.
struct WatchedTransform {
    Transform* tf = nullptr;
    std::vector<ColliderNative*> colliders;
    BodyNative* body = nullptr;
    // In the stale list: its world pose changed since the last sync.
    bool queued = false;
    /// Nothing on it any more; while still queued the record waits for the next sync
    /// (its transform may be freed by then), which forgets it.
    bool Empty() const { return colliders.empty() && !body; }
};

/// What a collider's Bullet shape was built from; a change means a rebuild.
struct ShapeKey {
    ColliderKind kind = ColliderKind::Box;
    Vector3 dims{0};  // box: half extents; sphere: radius; capsule: radius, height, axis
    Vector3 meshScale{1};
    uint64_t meshVersion = 0;
    size_t meshSize = 0;
    bool operator==(const ShapeKey&) const = default;
};

// Tags kept in btCollisionObject::getUserIndex() to tell what the user pointer is.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

// The records below are laid out by use: each starts on a cache line, and what a moved hit
// box or an animated bone's body reads on every pose change sits together in the first
// lines. A crowd moves thousands of them a frame, each a record last read a frame ago.

struct alignas(64) ColliderNative {
    // Mesh storage must outlive the shape that points into it (declared first, freed last).
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    Collider* collider = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    // A standalone object (static solid or trigger); null while part of a body.
    std::unique_ptr<btCollisionObject> object;
    // A query-only collider's object stays out of the Bullet world: its leaf in the
    // world's hit-box tree, whose data is hitProxy (pointing at the object).
    // The leaf's box is the shape's box grown by a margin, so a bone that moves a little
    // keeps its place in the tree; hitProxy's own box is the shape's (padded) box.
    btDbvtNode* hitLeaf = nullptr;
    BodyNative* body = nullptr;
    // The transform it was registered under.
    Transform* tf = nullptr;
    bool hasShape = false;
    bool objectInWorld = false;
    bool isTrigger = false;
    bool queryOnly = false;
    // A field changed since the last sync.
    bool fieldsDirty = true;
    int layer = 0;
    uint64_t layerVersion = ~0ull;
    ShapeKey key;
    // What the shape and pose were last built from besides the transform's pose: a hit box
    // whose fields and world scale are unchanged moves without reading its Collider or
    // GameObject again.
    Vector3 keyScale{1};
    Vector3 center{0};
    // Pose of the shape in the world, as last pushed.
    btTransform worldPose = btTransform::getIdentity();
    btBroadphaseProxy hitProxy;

    // The Rigidbody it moves with (attachedRigidbody), looked up again only when a
    // parent or a Rigidbody changed anywhere: the lookup walks up the hierarchy.
    Rigidbody* home = nullptr;
    uint64_t homeHierarchy = ~0ull;
    uint64_t homeCensus = ~0ull;
    size_t slot = 0;  // in the world's collider list

    /// In the Bullet world or in the hit-box tree.
    bool Placed() const { return objectInWorld || hitLeaf; }
};

struct alignas(64) BodyNative {
    // The compound is declared before the body that points at it, so it is freed after.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Transform* tf = nullptr;
    std::vector<ColliderNative*> children;  // in registration order
    bool shapeDirty = true;
    bool inWorld = false;
    bool isKinematic = false;
    bool propsApplied = false;
    // On the world's list of bodies to check at the next step.
    bool checkQueued = false;
    // The body's transform moved, or one of its colliders did, since the last sync.
    bool poseStale = true;
    bool childMoved = true;
    // In the simulation world's list of kinematic bodies whose velocity the next step
    // must work out again (-1: not listed).
    int dueSlot = -1;
    // Transform pose as last written from (or read into) the body.
    Vector3 lastPosition{0};
    Quaternion lastRotation{1, 0, 0, 0};

    Rigidbody* rb = nullptr;
    // Fields as last applied.
    float mass = -1;
    float drag = -1;
    float angularDrag = -1;
    bool useGravity = true;
    bool everApplied = false;
    // The built constraints that hold this body, so the ones to drop when it leaves the
    // world are found without a walk over every joint.
    std::vector<JointNative*> joints;
    size_t slot = 0;  // in the world's body list
};

/// A joint's record: its Bullet constraint while both bodies are in the world (Joints.cpp).
struct JointNative {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyNative* a = nullptr;  // the joint's own body
    BodyNative* b = nullptr;  // the body it hangs from
    size_t slot = 0;          // in the world's joint list
};

/// Ordered pair of colliders currently overlapping where at least one is a trigger.
struct TriggerPair {
    Ref<Collider> trigger;
    Ref<Collider> other;
};

}  // namespace engine::detail

namespace engine {

namespace detail {
/// The Bullet world, whose step only refreshes the boxes of the bodies the simulation
/// moves: static colliders and kinematic bodies get theirs from the sync when their
/// transforms move, so the step need not touch thousands of animated hit boxes again.
/// A constraint keeps its place in the world's list (in its user id), so taking one out
/// does not search the list: a crowd of ragdolls leaving at once stays linear.
///
/// Each step Bullet works out the velocity of every kinematic body from its last two poses.
/// For a body that has not moved since its last two steps the answer is the one it already
/// holds, so the step asks only the bodies listed here: those moved, switched to kinematic
/// or added since, and each for one step more (when its two poses become the same). With
/// thousands of animated bones, most of a crowd standing still costs nothing here.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) override;
    void removeConstraint(btTypedConstraint* constraint) override;
    void saveKinematicState(btScalar timeStep) override;
    /// `b`'s pose, velocity or kind changed: the next step works its velocity out again.
    void MarkDue(BodyNative& b);
    /// `b` leaves the world.
    void Unlist(BodyNative& b);

private:
    /// Bullet's own step for one body; false once the body holds the answer for good.
    bool SaveKinematic(btRigidBody& body, btScalar timeStep);
    std::vector<BodyNative*> due;
    btScalar lastStep = 0;
};
}  // namespace detail

struct PhysicsWorld::Impl final : TransformWatcher {
    Impl();
    ~Impl() override;

    // Bullet's default pools set up 4096 contact manifolds and as many pair algorithms
    // (4 MB, every page written) before the first body. A level keeps a few hundred pairs;
    // past its pool Bullet takes them from the heap, so a crowd still works.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    // Declared first so they outlive the Bullet world that points at them.
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::SimulationWorld world{&dispatcher, &broadphase, &solver, &config};

    detail::RecordList<detail::ColliderNative> colliders;
    detail::RecordList<detail::BodyNative> bodies;
    // Joints between bodies (Joints.cpp); each holds its constraint while both are in the world.
    detail::RecordList<detail::JointNative> joints;
    // Keyed by (trigger id, other id); ids are instance ids, so the map order is stable.
    std::map<std::pair<int64_t, int64_t>, detail::TriggerPair> pairs;

    uint32_t ignoreLayers[32] = {};  // bit j of entry i: layers i and j do not collide
    // Query-only colliders (hit boxes), outside the Bullet world so the step's pair search
    // never walks them; queries look here too, unless their mask holds none of the layers
    // the hit boxes had when synced (every layer after any object changed its layer).
    btDbvt hitBoxes;
    uint32_t hitBoxLayers = 0;
    uint64_t hitBoxLayerVersion = 0;
    /// Layers a query may find in the hit-box tree.
    uint32_t HitBoxLayers() const;
    void PlaceHitBox(detail::ColliderNative& c, bool moved);
    /// Bounds of every object and hit box, for rays that must stay finite.
    bool WorldBounds(btVector3& lo, btVector3& hi);
    bool structureDirty = true;
    float fixedDt = 0.02f;
    // Transforms whose world pose changed since the last sync: only their colliders and
    // bodies are pushed into the world again, so a query after a few moves stays cheap.
    // The map's nodes never move, so the stale list and the transforms point into it.
    std::unordered_map<Transform*, detail::WatchedTransform> watched;
    std::vector<detail::WatchedTransform*> stale;
    /// Takes `w` off the stale list's duty: false when it is an emptied record, now forgotten.
    bool Unqueue(detail::WatchedTransform& w);

    void OnWorldPoseStale(Transform* t) override;
    void Watch(Transform* t, detail::ColliderNative* c, detail::BodyNative* b);
    /// Forgets `c` or `b` on `t`; `transformAlive` is false while its object is being freed.
    void Unwatch(Transform* t, detail::ColliderNative* c, detail::BodyNative* b, bool transformAlive);
    /// Every collider and body, after a structural change.
    void SyncAll();
    /// Only what moved (or everything after a structural change): before every query.
    void SyncIfDirty();
    /// Colliders and bodies under the stale transforms.
    void SyncStale();
    /// SyncIfDirty plus every body's fields: once per fixed step.
    void SyncForStep();
    void SyncBodyProps(detail::BodyNative& b);
    // Bodies whose fields or shape may have changed: the step checks only these, so
    // thousands of animated bones still cost nothing there.
    std::vector<detail::BodyNative*> checkQueue;
    void QueueBodyCheck(detail::BodyNative& b);
    void MarkShapeDirty(detail::BodyNative& b);
    void Step(float dt);
    void WriteBack();
    void UpdateTriggers();

    /// `c`'s attachedRigidbody(), cached.
    Rigidbody* HomeOf(detail::ColliderNative& c);
    void AssignHome(detail::ColliderNative& c);
    void SyncCollider(detail::ColliderNative& c);
    /// The pose push of a placed hit box whose fields and world scale are as last synced;
    /// false when it needs the whole sync.
    bool MoveHitBox(detail::ColliderNative& c);
    int LayerOf(detail::ColliderNative& c);
    void SyncBody(detail::BodyNative& b);
    void RebuildCompound(detail::BodyNative& b);
    /// The body's broadphase box after a move: its shape's box, or none for a body with no collider.
    void RefreshBox(detail::BodyNative& b);
    void AddBodyToWorld(detail::BodyNative& b);
    void RemoveBodyFromWorld(detail::BodyNative& b);
    void RemoveStandalone(detail::ColliderNative& c);
    void DetachFromBody(detail::ColliderNative& c);
    /// Exits for every pair touching `c`, delivered at once.
    void EndPairsOf(Collider* c);

    detail::BodyNative* FindBody(Rigidbody* rb);

    // Some joint has no constraint yet: while every one is built the step skips the list.
    bool jointsPending = false;
    /// Builds the constraint of every joint whose two bodies are both in the world.
    void SyncJoints();
    /// Takes out of the world the constraints touching `body` (every one for null).
    void DropJointsOf(detail::BodyNative* body);
    /// Takes one built constraint out of the world and off its bodies' lists.
    void DropConstraint(detail::JointNative& jn);
    /// The joint component no longer points at this world (which is going).
    void ForgetJoint(detail::JointNative& jn);
};

namespace detail {
/// The collider behind a query result: a standalone object, or a child of a body's compound.
ColliderNative* ColliderOf(const btCollisionObject* obj, const btCollisionShape* shape, int childIndex);
/// Builds the Bullet shape for a collider at its current world scale.
void BuildShape(ColliderNative& c, const ShapeKey& key);
ShapeKey MakeShapeKey(const Collider& c);
/// Pose of the collider's shape in the world (centre applied, no scale).
btTransform ShapeWorldPose(const Collider& c);
}  // namespace detail

}  // namespace engine
