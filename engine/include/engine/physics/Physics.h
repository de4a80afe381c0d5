#pragma once
// Scene queries (rays and overlaps) on the current engine's PhysicsWorld.
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

template <>
struct EnumNames<QueryTriggerInteraction> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"UseGlobal", "Ignore", "Collide"}, 0};
        return info;
    }
};

/// One ray hit.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr int32_t AllLayers = -1;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Whether queries passing UseGlobal report triggers (default true).
    static bool queriesHitTriggers;

    /// Nearest hit along the ray within maxDistance; rays starting inside a solid
    /// primitive do not hit it. `direction` need not be unit length.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray hits (its nearest hit each), nearest first; equal
    /// distances ordered by the collider's instance id.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// For each of `directions` from one origin, the distance to the nearest hit
    /// within maxDistance (maxDistance when nothing is hit): the answers of one
    /// Raycast per direction, found with a single broadphase pass over the rays'
    /// bounds. For fans of rays such as vision cones. `out` is resized to match.
    static void RaycastDistances(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                                 LayerMask layerMask, QueryTriggerInteraction triggers, std::vector<float>& out);
    /// True when something blocks the segment from `start` to `end`.
    static std::optional<RaycastHit> Linecast(const Vector3& start, const Vector3& end,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, ordered by the distance from `center`
    /// to each collider's WorldCenter(), then by instance id.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    /// Pushes transform changes to the world now (queries also do it when needed).
    static void SyncTransforms();
    /// Makes bodies on the two layers pass through each other (queries are unaffected).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
