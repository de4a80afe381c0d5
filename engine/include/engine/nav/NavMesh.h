#pragma once
// Path and position queries on the current engine's navmesh.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

template <>
struct EnumNames<NavMeshPathStatus> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"PathComplete", "PathPartial", "PathInvalid"}, 0};
        return info;
    }
};

/// A computed path: its corners from start to end (empty when invalid).
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the straight segments between the corners.
    float Length() const;
};

/// Result of a position or ray query on the navmesh.
struct NavMeshHit {
    Vector3 position{0};
    Vector3 normal{0};
    float distance = 0;
    bool hit = false;
};

class NavMesh {
public:
    /// Path from `from` to `to` (each snapped to the navmesh nearby). Complete when it
    /// reaches `to`, partial when it ends at the reachable point nearest to it, invalid
    /// (false) when either end is off the navmesh.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    /// Nearest navmesh point within `maxDistance` of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    /// Walks the navmesh surface in a straight line; true (with the blocking edge in
    /// `hit`) when an edge stops it before `target`.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);
};

}  // namespace engine
