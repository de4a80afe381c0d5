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
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        std::string text = "NavMesh build: " + std::string(msg, size_t(std::max(len, 0)));
        if (category == RC_LOG_ERROR) Log::Error(text);
        else Log::Warning(text);
    }
};

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVertsPerPoly = 6;

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

namespace {

// Cells along a tile's side: small enough that one tile builds in well under a
// millisecond, big enough that a level has few tiles.
constexpr int kTileCells = 32;

rcConfig BaseConfig(const NavBuildSettings& s) {
    rcConfig cfg{};
    // The grid's cost grows with the square of 1 / cell size and with the agent's size in
    // cells: keep both where a level builds in moments (--validate names values outside).
    // NaN falls to the lower bound.
    auto bounded = [](float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; };
    cfg.cs = bounded(s.cellSize, 0.05f, 2.0f);
    cfg.ch = bounded(s.cellHeight, 0.02f, 2.0f);
    cfg.walkableSlopeAngle = bounded(s.agentMaxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, int(std::ceil(bounded(s.agentHeight, 0.0f, 20.0f) / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(bounded(s.agentMaxClimb, 0.0f, 20.0f) / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(bounded(s.agentRadius, 0.0f, 20.0f) / cfg.cs)));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(std::max(s.minRegionArea, 0.0f) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = kTileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = kTileCells + cfg.borderSize * 2;
    return cfg;
}

// Detour data of one tile (null when nothing walkable falls in it); `polys` gets its count.
unsigned char* BuildTileData(const NavGeometry& geo, const NavBuildSettings& s, const BuiltNavMesh& nav, int tx,
                             int tz, int& dataSize, int& polys) {
    dataSize = 0;
    polys = 0;
    LogContext ctx;
    rcConfig cfg = BaseConfig(s);
    cfg.bmin[0] = nav.origin[0] + float(tx) * nav.tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = nav.origin[1];
    cfg.bmin[2] = nav.origin[2] + float(tz) * nav.tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = nav.origin[0] + float(tx + 1) * nav.tileWorld + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = nav.top;
    cfg.bmax[2] = nav.origin[2] + float(tz + 1) * nav.tileWorld + float(cfg.borderSize) * cfg.cs;

    // Only the triangles whose footprint reaches the tile (with its border).
    std::vector<int> tris;
    const int ntrisAll = int(geo.triangles.size() / 3);
    for (int t = 0; t < ntrisAll; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geo.vertices[size_t(geo.triangles[size_t(t * 3 + k)]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
        tris.insert(tris.end(), {geo.triangles[size_t(t * 3)], geo.triangles[size_t(t * 3 + 1)],
                                 geo.triangles[size_t(t * 3 + 2)]});
    }
    const int nverts = int(geo.vertices.size() / 3);
    const int ntris = int(tris.size() / 3);
    if (ntris == 0) return nullptr;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMesh build: cannot allocate a " + std::to_string(cfg.width) + "x" +
                   std::to_string(cfg.height) + " heightfield");
        return nullptr;
    }
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
    if (cset->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    if (pmesh->npolys == 0) return nullptr;

    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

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
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh build: Detour rejected the polygon mesh of tile " + std::to_string(tx) + "," +
                   std::to_string(tz) + " (" + std::to_string(pmesh->nverts) + " vertices, " +
                   std::to_string(pmesh->npolys) + " polygons)");
        return nullptr;
    }
    polys = pmesh->npolys;
    return data;
}

// Replaces tile (tx, tz) with a fresh build; false when Detour refuses it.
bool PutTile(BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s, int tx, int tz) {
    if (dtTileRef old = nav.mesh->getTileRefAt(tx, tz, 0)) nav.mesh->removeTile(old, nullptr, nullptr);
    int& count = nav.tilePolygons[size_t(tz * nav.tilesX + tx)];
    nav.polygonCount -= count;
    count = 0;
    ++nav.tilesBuilt;
    int size = 0, polys = 0;
    unsigned char* data = BuildTileData(geo, s, nav, tx, tz, size, polys);
    if (!data) return true;
    if (dtStatusFailed(nav.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        Log::Error("NavMesh build: cannot add tile " + std::to_string(tx) + "," + std::to_string(tz));
        return false;
    }
    count = polys;
    nav.polygonCount += polys;
    return true;
}

// Whether the geometry still fits the grid the navmesh was laid out on.
bool FitsGrid(const BuiltNavMesh& nav, const NavGeometry& geo) {
    const int nverts = int(geo.vertices.size() / 3);
    if (nverts == 0) return true;
    float bmin[3], bmax[3];
    rcCalcBounds(geo.vertices.data(), nverts, bmin, bmax);
    return bmin[0] >= nav.origin[0] && bmin[1] >= nav.origin[1] && bmin[2] >= nav.origin[2] &&
           bmax[0] <= nav.origin[0] + float(nav.tilesX) * nav.tileWorld &&
           bmax[2] <= nav.origin[2] + float(nav.tilesZ) * nav.tileWorld && bmax[1] <= nav.top;
}

}  // namespace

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
    out.tilesX = std::max(1, int(std::ceil((bmax[0] - bmin[0]) / out.tileWorld)));
    out.tilesZ = std::max(1, int(std::ceil((bmax[2] - bmin[2]) / out.tileWorld)));
    // A polygon reference packs salt, tile and polygon bits into 32 bits: keep ten for the salt.
    int tileCount = out.tilesX * out.tilesZ;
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
    params.maxPolys = 1 << (22 - tileBits);
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("NavMesh build: cannot initialise the navmesh");
        return out;
    }
    out.mesh = std::move(mesh);
    out.tilePolygons.assign(size_t(tileCount), 0);
    for (int tz = 0; tz < out.tilesZ; ++tz)
        for (int tx = 0; tx < out.tilesX; ++tx)
            if (!PutTile(out, geo, s, tx, tz)) return BuiltNavMesh{};
    if (out.polygonCount == 0) return BuiltNavMesh{};
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(out.mesh.get(), 4096))) {
        Log::Error("NavMesh build: cannot initialise the path query");
        return BuiltNavMesh{};
    }
    out.query = std::move(query);
    return out;
}

bool TilesToRebuild(const BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s,
                    const std::vector<std::pair<Vector3, Vector3>>& changed, std::vector<int>& tiles) {
    if (!nav.mesh || !nav.query || !FitsGrid(nav, geo)) return false;
    rcConfig cfg = BaseConfig(s);
    // A change reaches the neighbouring tiles through their borders.
    float reach = float(cfg.borderSize) * cfg.cs;
    for (auto& [lo, hi] : changed) {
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

bool RebuildTile(BuiltNavMesh& nav, const NavGeometry& geo, const NavBuildSettings& s, int tile) {
    if (!nav.mesh || tile < 0 || tile >= nav.tilesX * nav.tilesZ) return false;
    return PutTile(nav, geo, s, tile % nav.tilesX, tile / nav.tilesX);
}

}  // namespace engine::detail
