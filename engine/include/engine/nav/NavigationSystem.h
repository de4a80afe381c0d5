#pragma once
// The engine's navigation: a tiled Recast navmesh over the scene's static walkable
// geometry, built when a scene loads (or on first use), updated where that geometry
// changed one tile a frame, and the agents that walk it (stepped after the frame's Update).
//
// Geometry: every enabled, non-trigger collider with no Rigidbody above it, on an
// active object whose layer is in NavMeshSettings::walkableMask. Boxes and meshes
// give their triangles; spheres and capsules their bounding boxes. Recast keeps the
// surfaces an agent can stand on (slope, clearance, climb) and carves the rest.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class GameObject;
class NavMeshAgent;
class NavMeshSettings;

/// Build parameters in world units (copied from the scene's NavMeshSettings).
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;
    int32_t walkableMask = -1;
    bool operator==(const NavBuildSettings&) const = default;
};

class NavigationSystem : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    void OnUpdate(Engine& engine, float dt) override;

    /// The navigation system of the current engine, or null.
    static NavigationSystem* Current();

    /// Builds the navmesh now from the current geometry.
    void Rebuild();
    /// Builds when the geometry or settings changed since the last build.
    void EnsureBuilt();
    /// Whether a navmesh with at least one polygon exists (after EnsureBuilt).
    bool HasNavMesh() const;
    /// Polygons in the current navmesh.
    int PolygonCount() const;
    /// Tiles the last build or update took on (every tile after a full build).
    int TilesBuiltLast() const;
    /// Tiles of an update still to be built; one is built each frame, before the agents move.
    int PendingTiles() const;
    /// Builds the pending tiles now.
    void FinishPendingTiles();
    /// Gets the navmesh ready for `object` (and what is under it) leaving the geometry, as a
    /// blown-up prop does: once the navmesh has stood still a few frames, the tiles that
    /// removal would rebuild are built ahead, one a frame, and an update places a prepared
    /// tile instead of building it when the tile's input is exactly what it was prepared
    /// from; the navmesh ends the same either way. Prepared again after other changes.
    void PrepareRemoval(GameObject* object);
    /// Tiles built ahead and waiting (for tests and the bench).
    int PreparedTiles() const;
    /// Updates that placed a prepared tile instead of building it.
    int PreparedTilesUsed() const;
    /// Every tile's reference and Detour data in grid order, to compare two navmeshes byte for byte.
    std::vector<uint8_t> TileBytes() const;
    /// Settings of the last build.
    const NavBuildSettings& settings() const;

    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);

    // Called by the agents as they are enabled and disabled.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    size_t AgentCount() const { return agents.size(); }

    /// The triangles the next build would use (world space), for tools and tests.
    void CollectGeometry(std::vector<float>& vertices, std::vector<int>& triangles) const;

    struct Impl;

private:
    std::unique_ptr<Impl> pimpl;
    std::vector<NavMeshAgent*> agents;
    Engine* engine = nullptr;
};

}  // namespace engine
