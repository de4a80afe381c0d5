/*
 * Builds a tiled Detour navmesh from collected triangles with Recast, and replaces single tiles
 * later. BuildNavMesh lays a grid over the geometry's bounds and fills it through PutTile, which
 * chains TileTriangles, BuildTile and PlaceTile. The first two only read the navmesh's layout,
 * while PlaceTile changes the mesh and its polygon counts. For later changes, TilesToRebuild turns
 * changed boxes into tile numbers for RebuildTile, or returns false when the existing grid cannot
 * be used. Tiles are numbered row by row: tz * tilesX + tx.
 */
#include "NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// Routes Recast's own warnings and errors to the engine log.
class LogContext final : public rcContext {
public:
    LogContext() : rcContext(true) {}

protected:
    // Progress messages are dropped, and a negative length is treated as an empty message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        std::string text = "NavMesh build: " + std::string(msg, size_t(std::max(len, 0)));
        if (category == RC_LOG_ERROR) Log::Error(text);
        else Log::Warning(text);
    }
};

// Recast objects must go back through their own free functions. One overload per type lets RcPtr
// release them on each early return in BuildTile.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Must not be zero: Detour's standard query filter skips polygons that share no flag with it.
constexpr unsigned short kWalkFlag = 1;
// Detour's own limit per polygon; dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

namespace {

// Cells along a tile's side: small enough that one tile builds in well under a
// millisecond, big enough that a level has few tiles.
constexpr int kTileCells = 32;

// Turns sizes in metres into the cell counts Recast works with, the same for each tile of a
// navmesh.
rcConfig BaseConfig(const NavBuildSettings& s) {
    rcConfig cfg{};
    // The grid's cost grows with the square of 1 / cell size and with the agent's size in
    // cells: keep both where a level builds in moments (--validate names values outside).
    // NaN falls to the lower bound.
    auto bounded = [](float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; };
    cfg.cs = bounded(s.cellSize, 0.05f, 2.0f);
    cfg.ch = bounded(s.cellHeight, 0.02f, 2.0f);
    cfg.walkableSlopeAngle = bounded(s.agentMaxSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so the grid does not promise more room or
    // reach than asked for. With 0.25 m cells, a height of 1.8 becomes 8 cells, a climb of 0.4
    // becomes 1 and a radius of 0.6 becomes 3. Recast needs a height of at least 3 cells.
    cfg.walkableHeight = std::max(3, int(std::ceil(bounded(s.agentHeight, 0.0f, 20.0f) / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(bounded(s.agentMaxClimb, 0.0f, 20.0f) / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(bounded(s.agentRadius, 0.0f, 20.0f) / cfg.cs)));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are divided by the area of one cell: 2 square metres at 0.25 m cells are 32 cells.
    cfg.minRegionArea = int(std::max(s.minRegionArea, 0.0f) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Unlike the fields above, the two detail values are in world units.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = kTileCells;
    // The border lets erosion and region building see past the tile's edge, so that neighbouring
    // tiles agree there. A radius of 3 cells gives a border of 6 and a grid 32 + 12 = 44 cells
    // wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = kTileCells + cfg.borderSize * 2;
    return cfg;
}

// The grid box of tile (tx, tz), its border included.
rcConfig TileConfig(const NavBuildSettings& s, const BuiltNavMesh& nav, int tx, int tz) {
    rcConfig cfg = BaseConfig(s);
    // With 0.25 m cells, a tile is 8 m wide. From origin 0 and with a border of 6 cells, tile 2
    // spans 14.5 to 25.5, which is 11 m or 44 cells.
    cfg.bmin[0] = nav.origin[0] + float(tx) * nav.tileWorld - float(cfg.borderSize) * cfg.cs;
    // The vertical range is shared by all tiles, so their heights are counted from the same base.
    cfg.bmin[1] = nav.origin[1];
    cfg.bmin[2] = nav.origin[2] + float(tz) * nav.tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = nav.origin[0] + float(tx + 1) * nav.tileWorld + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = nav.top;
    cfg.bmax[2] = nav.origin[2] + float(tz + 1) * nav.tileWorld + float(cfg.borderSize) * cfg.cs;
    return cfg;
}

}  // namespace

// Copies out the triangles one tile needs, nine floats each and without indices, so BuildTile can
// work from this list without the full geometry.
std::vector<float> TileTriangles(const NavGeometry& geo, const NavBuildSettings& s, const BuiltNavMesh& nav,
                                 int tile) {
    std::vector<float> out;
    // A navmesh that was never laid out has no tiles, and the division below would be by zero.
    if (nav.tilesX <= 0) return out;
    const rcConfig cfg = TileConfig(s, nav, tile % nav.tilesX, tile / nav.tilesX);
    // Only the triangles whose footprint reaches the tile (with its border).
    const int ntrisAll = int(geo.triangles.size() / 3);
    for (int t = 0; t < ntrisAll; ++t) {
        const float* v[3];
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            v[k] = &geo.vertices[size_t(geo.triangles[size_t(t * 3 + k)]) * 3];
            lo[0] = std::min(lo[0], v[k][0]);
            hi[0] = std::max(hi[0], v[k][0]);
            lo[1] = std::min(lo[1], v[k][2]);
            hi[1] = std::max(hi[1], v[k][2]);
        }
        // Compares bounding rectangles only, so a slanting triangle may be kept though it misses
        // the tile; rasterizing then clips it away. Touching the edge counts as reaching it.
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
        for (int k = 0; k < 3; ++k) out.insert(out.end(), v[k], v[k] + 3);
    }
    return out;
}

// For data that no mesh has taken over; a tile added by PlaceTile belongs to the mesh, which frees
// it.
void TileData::Free() {
    if (data) dtFree(data);
    data = nullptr;
    size = polys = 0;
}

// Runs Recast's stages in their required order: rasterize, filter, compact, erode, split into
// regions, trace contours, make polygons, add height detail, and pack for Detour. The result has
// no data when the tile has nothing to walk on or when a stage fails.
TileData BuildTile(const std::vector<float>& soup, const NavBuildSettings& s, const BuiltNavMesh& nav, int tile) {
    TileData out;
    if (nav.tilesX <= 0) return out;
    const int tx = tile % nav.tilesX, tz = tile / nav.tilesX;
    LogContext ctx;
    rcConfig cfg = TileConfig(s, nav, tx, tz);
    const float* vertices = soup.data();
    const int nverts = int(soup.size() / 3);
    const int ntris = nverts / 3;
    if (ntris == 0) return out;
    std::vector<int> tris(size_t(ntris) * 3);
    // The soup shares no vertices, so the indices simply count up.
    for (size_t i = 0; i < tris.size(); ++i) tris[i] = int(i);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMesh build: cannot allocate a " + std::to_string(cfg.width) + "x" +
                   std::to_string(cfg.height) + " heightfield");
        return out;
    }
    // Each triangle starts as unwalkable; the marking call below only changes those flat enough
    // for the slope limit.
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices, nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return out;
    // Comes first because it makes low obstacles within climbing height walkable, and the two
    // filters after it must still be able to reject those spans at ledges or under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return out;
    // The compact field holds what the later stages need, so the larger one is released early.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so a path for its centre keeps its body off
    // the walls. Distances and regions have to be computed from what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return out;
    // Nothing walkable survived in this tile, which is an ordinary result and is not logged.
    if (cset->nconts == 0) return out;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return out;
    if (pmesh->npolys == 0) return out;

    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // These pointers are only borrowed: dtCreateNavMeshData copies everything into one block of
    // its own, so the Recast meshes can be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's size in world units here, not in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y; it is the world's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off the polygon mesh's bounds. Those in cfg still
    // include it and would shift the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        Log::Error("NavMesh build: Detour rejected the polygon mesh of tile " + std::to_string(tx) + "," +
                   std::to_string(tz) + " (" + std::to_string(pmesh->nverts) + " vertices, " +
                   std::to_string(pmesh->npolys) + " polygons)");
        return out;
    }
    out.polys = pmesh->npolys;
    return out;
}

// Takes over built.data: once added, the mesh frees it with the tile, and if Detour refuses it, it
// is freed here.
bool PlaceTile(BuiltNavMesh& nav, int tile, TileData built) {
    const int tx = tile % nav.tilesX, tz = tile / nav.tilesX;
    // Detour does not accept a tile where one already stands, so the old one goes first.
    if (dtTileRef old = nav.mesh->getTileRefAt(tx, tz, 0)) nav.mesh->removeTile(old, nullptr, nullptr);
    int& count = nav.tilePolygons[size_t(tile)];
    // The old share leaves the total before the new one joins: with 100 in all, a tile going from
    // 12 to 9 gives 88, then 97.
    nav.polygonCount -= count;
    count = 0;
    ++nav.tilesBuilt;
    // An empty tile counts as success and leaves its place in the grid vacant.
    if (!built.data) return true;
    if (dtStatusFailed(nav.mesh->addTile(built.data, built.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        built.Free();
        Log::Error("NavMesh build: cannot add tile " + std::to_string(tx) + "," + std::to_string(tz));
        return false;
    }
    count = built.polys;
    nav.polygonCount += built.polys;
    return true;
}

namespace {

// Replaces a tile with a fresh build from the geometry; false when Detour refuses it.
bool PutTile(BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s, int tile) {
    return PlaceTile(nav, tile, BuildTile(TileTriangles(geo, s, nav, tile), s, nav, tile));
}

// Whether the geometry still fits the grid the navmesh was laid out on.
bool FitsGrid(const BuiltNavMesh& nav, const NavGeometry& geo) {
    const int nverts = int(geo.vertices.size() / 3);
    if (nverts == 0) return true;
    float bmin[3], bmax[3];
    rcCalcBounds(geo.vertices.data(), nverts, bmin, bmax);
    // Geometry that shrank still fits. Growth fits as long as it stays within whole tiles and
    // below the top, which lies an agent's height above the highest point at layout time.
    return bmin[0] >= nav.origin[0] && bmin[1] >= nav.origin[1] && bmin[2] >= nav.origin[2] &&
           bmax[0] <= nav.origin[0] + float(nav.tilesX) * nav.tileWorld &&
           bmax[2] <= nav.origin[2] + float(nav.tilesZ) * nav.tileWorld && bmax[1] <= nav.top;
}

}  // namespace

// A usable result has both mesh and query set. Empty geometry, a failure or a build without
// polygons returns a value that lacks them.
BuiltNavMesh BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s) {
    BuiltNavMesh out;
    const int nverts = int(geo.vertices.size() / 3);
    if (nverts == 0 || geo.triangles.empty()) return out;

    rcConfig cfg = BaseConfig(s);
    float bmin[3], bmax[3];
    rcCalcBounds(geo.vertices.data(), nverts, bmin, bmax);
    out.tileWorld = float(kTileCells) * cfg.cs;
    rcVcopy(out.origin, bmin);
    // Room above the highest surface for the agent to stand.
    out.top = bmax[1] + s.agentHeight;
    // Rounds up to whole tiles: 20 m at 8 m per tile needs 3. A side without extent still gets
    // one.
    out.tilesX = std::max(1, int(std::ceil((bmax[0] - bmin[0]) / out.tileWorld)));
    out.tilesZ = std::max(1, int(std::ceil((bmax[2] - bmin[2]) / out.tileWorld)));
    // A polygon reference packs salt, tile and polygon bits into 32 bits: keep ten for the salt.
    int tileCount = out.tilesX * out.tilesZ;
    // Finds the fewest bits that can number the tiles: 100 tiles need 7, as 64 is too few and 128
    // is enough.
    int tileBits = 0;
    while ((1 << tileBits) < tileCount) ++tileBits;
    if (tileBits > 14) {
        Log::Error("NavMesh build: the walkable area needs " + std::to_string(tileCount) +
                   " tiles, more than a navmesh holds");
        return out;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, out.origin);
    params.tileWidth = out.tileWorld;
    params.tileHeight = out.tileWorld;
    params.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share 22 bits. With 7 for tiles, each tile may hold 32768 polygons;
    // at the limit of 14, only 256 remain.
    params.maxPolys = 1 << (22 - tileBits);
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("NavMesh build: cannot initialise the navmesh");
        return out;
    }
    out.mesh = std::move(mesh);
    out.tilePolygons.assign(size_t(tileCount), 0);
    // A single refused tile discards the whole navmesh rather than leaving a hole in it.
    for (int tz = 0; tz < out.tilesZ; ++tz)
        for (int tx = 0; tx < out.tilesX; ++tx)
            if (!PutTile(out, geo, s, tz * out.tilesX + tx)) return BuiltNavMesh{};
    if (out.polygonCount == 0) return BuiltNavMesh{};
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh. Moving the result about is fine, because the
    // mesh object itself stays where it is on the heap. The number is how many nodes a search may
    // use.
    if (!query || dtStatusFailed(query->init(out.mesh.get(), 4096))) {
        Log::Error("NavMesh build: cannot initialise the path query");
        return BuiltNavMesh{};
    }
    out.query = std::move(query);
    return out;
}

// Adds tile numbers to the list without repeating any already there. Only the listed boxes are
// looked at, so something that moved needs both its old and its new box in changed.
bool TilesToRebuild(const BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s,
                    const std::vector<std::pair<Vector3, Vector3>>& changed, std::vector<int>& tiles) {
    if (!nav.mesh || !nav.query || !FitsGrid(nav, geo)) return false;
    rcConfig cfg = BaseConfig(s);
    // A change reaches the neighbouring tiles through their borders.
    float reach = float(cfg.borderSize) * cfg.cs;
    for (auto& [lo, hi] : changed) {
        // Rounds down because a plain cast goes towards zero, which would put a box just left of
        // the grid into tile 0.
        int x0 = int(std::floor((lo.x - reach - nav.origin[0]) / nav.tileWorld));
        int x1 = int(std::floor((hi.x + reach - nav.origin[0]) / nav.tileWorld));
        int z0 = int(std::floor((lo.z - reach - nav.origin[2]) / nav.tileWorld));
        int z1 = int(std::floor((hi.z + reach - nav.origin[2]) / nav.tileWorld));
        for (int tz = std::max(z0, 0); tz <= std::min(z1, nav.tilesZ - 1); ++tz)
            for (int tx = std::max(x0, 0); tx <= std::min(x1, nav.tilesX - 1); ++tx) {
                int index = tz * nav.tilesX + tx;
                if (std::find(tiles.begin(), tiles.end(), index) == tiles.end()) tiles.push_back(index);
            }
    }
    return true;
}

// The settings must have the cell size the grid was laid out with: the tile's place comes from the
// stored layout, its cells from s. A tile number outside the grid returns false and leaves the
// mesh untouched.
bool RebuildTile(BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s, int tile) {
    if (!nav.mesh || tile < 0 || tile >= nav.tilesX * nav.tilesZ) return false;
    return PutTile(nav, geo, s, tile);
}

}  // namespace engine::detail
