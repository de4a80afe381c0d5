#pragma once
// Recast build of a single-tile Detour navmesh from a triangle soup.
#include <memory>

#include "NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine::detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const;
    void operator()(dtNavMeshQuery* q) const;
};

struct BuiltNavMesh {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    int polygonCount = 0;
};

/// Builds the navmesh; an empty result (no mesh) when nothing is walkable. Build
/// failures are logged.
BuiltNavMesh BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine::detail
