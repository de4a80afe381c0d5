#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the
// object hierarchy (ordered children).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Told when a watched transform's world pose goes from known to stale (its own pose,
/// its parent or an ancestor changed). It is told once until the pose is read again.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void OnWorldPoseStale(Transform* t) = 0;
};

class alignas(64) Transform : public Component {
public:
    Transform() = default;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    // Local pose.
    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p) {
        localPos = p;
        Touch();
    }
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q) {
        localRot = glm::normalize(q);
        Touch();
    }
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s) {
        localScl = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRot); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRot = math::Euler(e);
        Touch();
    }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    /// Scale of the object in world space, ignoring rotation skew.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::Forward; }
    Vector3 up() const { return rotation() * math::Up; }
    Vector3 right() const { return rotation() * math::Right; }

    /// Local-to-world matrix.
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    /// Turns the object so its forward points at `target`.
    void LookAt(const Vector3& target, const Vector3& worldUp = math::Up);
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDeg) { SetLocalRotation(localRot * math::Euler(eulerDeg)); }

    // Hierarchy.
    Transform* parent() const { return parentTf; }
    /// Re-parents; keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Child by name, or by a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    /// Bumped whenever the local pose or the parent changes (renderer and physics poll it).
    uint64_t Version() const { return version; }
    /// Bumped whenever any transform's local pose or parent changes, so pollers can
    /// skip a pass over every object when nothing moved.
    static uint64_t GlobalVersion() { return globalVersion; }
    /// Bumped whenever any transform gets another parent (or none), so caches of what
    /// lies above an object know when to look again.
    static uint64_t HierarchyVersion() { return hierarchyVersion; }

    /// The one watcher told when this transform's world pose goes stale (null for none).
    TransformWatcher* watcher() const { return watcherPtr; }
    /// `cookie` is the watcher's own record of this transform, handed back by
    /// watcherCookie() so the watcher needs no lookup of its own on every change.
    void SetWatcher(TransformWatcher* w, void* cookie = nullptr) {
        watcherPtr = w;
        watcherData = w ? cookie : nullptr;
    }
    void* watcherCookie() const { return watcherData; }
    /// Asks the memory for the lines a world pose read touches, ahead of a walk over many
    /// transforms last read long ago.
    void PrefetchPose() const {
        for (int line = 0; line < 4; ++line) __builtin_prefetch(reinterpret_cast<const char*>(&world) + 64 * line);
    }
    /// Whether the world pose is cached and current (for tests of the cache).
    bool HasCachedWorldPose() const { return world.valid; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void Touch() {
        ++version;
        ++globalVersion;
        InvalidateWorld();
    }
    /// Drops the cached world pose of this transform and of everything below it.
    void InvalidateWorld();
    /// Computes the cached world pose (and the parents' first) when stale.
    void EnsureWorld() const;
    static inline uint64_t globalVersion = 0;
    static inline uint64_t hierarchyVersion = 0;

    // Laid out by use, with the object on a cache line of its own and Component's fields
    // in its first two lines: an invalidation reads and writes only the third line, rotation()
    // adds the fourth (the local pose) and position() the fifth. A crowd's thousands of animated bones are records last read
    // a frame ago, so each line a pose change touches costs a trip to memory.
    //
    // The world pose is derived from the local poses up the chain. A cached pose implies the
    // parent's is cached too, so invalidation can stop at a transform already stale.
    // Copies start stale: a copy sits under another parent.
    struct WorldFlags {
        bool valid = false;
        bool inverseValid = false;
        WorldFlags() = default;
        WorldFlags(const WorldFlags&) {}
        WorldFlags& operator=(const WorldFlags&) {
            valid = inverseValid = false;
            return *this;
        }
    };
    alignas(64) mutable WorldFlags world;
    TransformWatcher* watcherPtr = nullptr;
    void* watcherData = nullptr;
    Transform* parentTf = nullptr;
    std::vector<Transform*> children;
    uint64_t version = 0;

    alignas(64) Vector3 localPos{0, 0, 0};
    Quaternion localRot{1, 0, 0, 0};
    Vector3 localScl{1, 1, 1};
    mutable Quaternion worldRotation{1, 0, 0, 0};

    alignas(64) mutable Matrix4 worldMatrix{1.0f};
    mutable Vector3 worldScale{1, 1, 1};  // lossyScale
    mutable Matrix4 worldInverse{1.0f};
};

}  // namespace engine
