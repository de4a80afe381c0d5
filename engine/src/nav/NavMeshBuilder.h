#pragma once
// Recast build of a tiled Detour navmesh from a triangle soup; a change of the
// geometry rebuilds only the tiles it touches.
#include <memory>
#include <utility>
#include <vector>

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
    // The tile grid, fixed by the geometry of the full build.
    float origin[3] = {0, 0, 0};
    float top = 0;  // highest y the grid's heightfields reach
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    std::vector<int> tilePolygons;  // per tile, x fastest
    /// Tiles rebuilt by the last full build or update (for tests and the overlay).
    int tilesBuilt = 0;
};

/// Builds the navmesh; an empty result (no mesh) when nothing is walkable. Build
/// failures are logged.
BuiltNavMesh BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

/// Adds to `tiles` (indices, x fastest, no repeats) the tiles that overlap any of the
/// world boxes (min, max pairs). False when the new geometry left the grid: build it
/// whole then.
bool TilesToRebuild(const BuiltNavMesh& nav, const NavGeometry& geometry, const NavBuildSettings& settings,
                    const std::vector<std::pair<Vector3, Vector3>>& changed, std::vector<int>& tiles);
/// Builds one tile again from the geometry; false when Detour refuses it.
bool RebuildTile(BuiltNavMesh& nav, const NavGeometry& geometry, const NavBuildSettings& settings, int tile);

/// Detour data of one tile, owned until placed (null when nothing walkable falls in it).
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    void Free();
};

/// Everything a tile's build reads from the geometry: the triangles whose footprint reaches
/// the tile or its border, nine floats each, in collection order. Two geometries with the
/// same soup for a tile build it byte for byte the same.
std::vector<float> TileTriangles(const NavGeometry& geometry, const NavBuildSettings& settings,
                                 const BuiltNavMesh& nav, int tile);
/// Builds a tile's data from its soup (TileTriangles) on the navmesh's grid.
TileData BuildTile(const std::vector<float>& soup, const NavBuildSettings& settings, const BuiltNavMesh& nav,
                   int tile);
/// Replaces the tile with `built` (which it takes over); false when Detour refuses it.
bool PlaceTile(BuiltNavMesh& nav, int tile, TileData built);

}  // namespace engine::detail
