#include "engine/nav/NavigationSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "NavGeometry.h"
#include "NavMeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// World boxes of the pieces that came, went or changed between two collections.
std::vector<std::pair<Vector3, Vector3>> ChangedBoxes(const std::vector<detail::NavPiece>& before,
                                                      const std::vector<detail::NavPiece>& after) {
    std::unordered_map<int64_t, const detail::NavPiece*> old;
    for (const auto& p : before) old[p.id] = &p;
    std::vector<std::pair<Vector3, Vector3>> out;
    for (const auto& p : after) {
        auto it = old.find(p.id);
        if (it != old.end() && it->second->hash == p.hash) {
            old.erase(it);
            continue;
        }
        out.emplace_back(p.lo, p.hi);
        if (it != old.end()) {
            out.emplace_back(it->second->lo, it->second->hi);
            old.erase(it);
        }
    }
    for (auto& [id, p] : old) out.emplace_back(p->lo, p->hi);
    return out;
}


// Frames a fresh navmesh is left alone before tiles are prepared: the first frames of a
// level are its busiest.
constexpr int kSettleFrames = 10;

// A tile built ahead for the case that one object leaves the geometry, with everything
// its build read; it stands in for a fresh build of that tile whose soup is the same.
struct PreparedTile {
    int tile = 0;
    uint64_t base = 0;  // the navmesh's signature it was prepared against
    std::vector<float> soup;
    detail::TileData data;
};

// An object whose removal the navmesh prepares for, and the signature it last prepared against.
struct Removal {
    Ref<GameObject> object;
    bool prepared = false;
    uint64_t base = 0;
};

// The preparation under way: the geometry without one object, and its tiles still to build.
struct Preparing {
    Ref<GameObject> object;
    uint64_t base = 0;
    detail::NavGeometry geometry;
    std::vector<int> tiles;
};

}  // namespace

struct NavigationSystem::Impl {
    detail::BuiltNavMesh nav;
    dtQueryFilter filter;
    NavBuildSettings settings;
    uint64_t seenGeometryVersion = 0;
    uint64_t builtSignature = 0;
    std::vector<detail::NavPiece> builtPieces;
    bool built = false;
    // Tiles waiting to be built again from `latest`, one a frame, so that no frame
    // carries a whole rebuild; paths use the old tiles until then.
    std::vector<int> pendingTiles;
    detail::NavGeometry latest;
    int tilesQueuedLast = 0;
    std::vector<Removal> removals;
    std::vector<PreparedTile> prepared;
    std::optional<Preparing> preparing;
    int quietFrames = 0;
    int preparedUsed = 0;

    ~Impl() { DropPrepared([](const PreparedTile&) { return true; }); }

    template <class Pred>
    void DropPrepared(Pred pred) {
        std::erase_if(prepared, [&](PreparedTile& p) {
            if (!pred(p)) return false;
            p.data.Free();
            return true;
        });
    }

    void FullBuild(const detail::NavGeometry& g, const NavBuildSettings& s) {
        settings = s;
        nav = detail::BuildNavMesh(g, s);
        pendingTiles.clear();
        latest = {};
        tilesQueuedLast = nav.tilesBuilt;
        // A new grid: nothing prepared on the old one fits it.
        DropPrepared([](const PreparedTile&) { return true; });
        preparing.reset();
        for (Removal& r : removals) r.prepared = false;
        quietFrames = 0;
    }
    bool BuildNextTile() {
        if (pendingTiles.empty()) return false;
        int tile = pendingTiles.front();
        pendingTiles.erase(pendingTiles.begin());
        if (!PutTile(tile)) {
            // Detour refused the tile: start over from the whole geometry.
            detail::NavGeometry g = std::move(latest);
            FullBuild(g, settings);
        }
        if (pendingTiles.empty()) latest = {};
        return true;
    }
    // Builds the tile from `latest`, or places the prepared one read from the same soup.
    bool PutTile(int tile) {
        if (!nav.mesh || tile < 0 || tile >= nav.tilesX * nav.tilesZ) return false;
        std::vector<float> soup = detail::TileTriangles(latest, settings, nav, tile);
        auto match = std::find_if(prepared.begin(), prepared.end(),
                                  [&](const PreparedTile& p) { return p.tile == tile && p.soup == soup; });
        if (match != prepared.end()) {
            detail::TileData data = match->data;
            prepared.erase(match);
            ++preparedUsed;
            return detail::PlaceTile(nav, tile, data);
        }
        return detail::PlaceTile(nav, tile, detail::BuildTile(soup, settings, nav, tile));
    }

    // One step of getting ready for the prepared-for removals, in a frame where the navmesh
    // is up to date and has nothing else to build: a collection without one object, or one
    // of its tiles.
    void PrepareStep(const Engine& e) {
        if (!built || !nav.query || !pendingTiles.empty() || seenGeometryVersion != Collider::StaticGeometryVersion())
            return;
        if (quietFrames < kSettleFrames) {
            ++quietFrames;
            return;
        }
        if (preparing) {
            GameObject* go = preparing->object.Get();
            if (!go || go->IsDestroying() || preparing->base != builtSignature) {
                preparing.reset();
                return;
            }
            if (preparing->tiles.empty()) {
                for (Removal& r : removals)
                    if (r.object.Get() == go) r.prepared = true, r.base = preparing->base;
                preparing.reset();
                return;
            }
            int tile = preparing->tiles.back();
            preparing->tiles.pop_back();
            PreparedTile p;
            p.tile = tile;
            p.base = preparing->base;
            p.soup = detail::TileTriangles(preparing->geometry, settings, nav, tile);
            p.data = detail::BuildTile(p.soup, settings, nav, tile);
            prepared.push_back(std::move(p));
            return;
        }
        // What was prepared against an older navmesh has had its chance.
        DropPrepared([&](const PreparedTile& p) { return p.base != builtSignature; });
        std::erase_if(removals, [](const Removal& r) { return !r.object; });
        for (Removal& r : removals) {
            GameObject* go = r.object.Get();
            if (go->IsDestroying() || (r.prepared && r.base == builtSignature)) continue;
            Preparing next;
            next.object = r.object;
            next.base = builtSignature;
            next.geometry = detail::CollectNavGeometry(e, settings, go);
            // The tiles an update would queue had the object gone.
            if (!detail::TilesToRebuild(nav, next.geometry, settings, ChangedBoxes(builtPieces, next.geometry.pieces),
                                        next.tiles)) {
                r.prepared = true, r.base = builtSignature;
                return;
            }
            preparing = std::move(next);
            return;
        }
    }

    Impl() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }

    // Search box for snapping a point to the navmesh.
    void Extents(float* out) const {
        float across = std::max(settings.agentRadius * 2.0f, settings.cellSize * 4.0f);
        out[0] = across;
        out[1] = std::max(settings.agentHeight, settings.agentMaxClimb * 2.0f);
        out[2] = across;
    }

    bool Nearest(const Vector3& p, const float* ext, dtPolyRef& ref, Vector3& on) const {
        ref = 0;
        if (!nav.query) return false;
        float pt[3];
        if (dtStatusFailed(nav.query->findNearestPoly(&p.x, ext, &filter, &ref, pt)) || !ref) return false;
        on = Vector3(pt[0], pt[1], pt[2]);
        return true;
    }
};

NavigationSystem::NavigationSystem() : pimpl(std::make_unique<Impl>()), engine(Engine::Current()) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents) a->system = nullptr;
}

NavigationSystem* NavigationSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<NavigationSystem>() : nullptr;
}

static NavBuildSettings SettingsOf(const Engine* e) {
    NavBuildSettings s;
    const NavMeshSettings* c = e ? e->FindObjectOfType<NavMeshSettings>() : nullptr;
    if (!c || !c->enabled()) return s;
    s.agentRadius = c->agentRadius;
    s.agentHeight = c->agentHeight;
    s.agentMaxClimb = c->agentMaxClimb;
    s.agentMaxSlope = c->agentMaxSlope;
    s.cellSize = c->cellSize;
    s.cellHeight = c->cellHeight;
    s.minRegionArea = c->minRegionArea;
    s.walkableMask = c->walkableMask.value;
    return s;
}

// The engine whose scene is walked: the one this system last ran in, else the current one.
static Engine* SceneEngine(Engine* known) { return known ? known : Engine::Current(); }

static detail::NavGeometry Gather(const Engine* e, const NavBuildSettings& s) {
    return e ? detail::CollectNavGeometry(*e, s) : detail::NavGeometry{};
}

void NavigationSystem::CollectGeometry(std::vector<float>& vertices, std::vector<int>& triangles) const {
    Engine* e = SceneEngine(engine);
    detail::NavGeometry g = Gather(e, SettingsOf(e));
    vertices = std::move(g.vertices);
    triangles = std::move(g.triangles);
}

void NavigationSystem::Rebuild() {
    engine = SceneEngine(engine);
    detail::NavGeometry g = Gather(engine, SettingsOf(engine));
    pimpl->FullBuild(g, SettingsOf(engine));
    pimpl->builtSignature = g.signature;
    pimpl->builtPieces = std::move(g.pieces);
    pimpl->seenGeometryVersion = Collider::StaticGeometryVersion();
    pimpl->built = true;
}

void NavigationSystem::EnsureBuilt() {
    if (pimpl->built && pimpl->seenGeometryVersion == Collider::StaticGeometryVersion()) return;
    if (!pimpl->built) {
        Rebuild();
        return;
    }
    // Something was enabled or disabled: rebuild only when the navmesh's inputs differ.
    NavBuildSettings s = SettingsOf(engine);
    detail::NavGeometry g = Gather(engine, s);
    pimpl->seenGeometryVersion = Collider::StaticGeometryVersion();
    if (g.signature == pimpl->builtSignature && s == pimpl->settings) return;
    // Only the tiles under what changed are built again, over the next frames; new
    // settings or geometry beyond the grid build the whole navmesh at once.
    std::vector<int> tiles = pimpl->pendingTiles;
    size_t before = tiles.size();
    if (s == pimpl->settings &&
        detail::TilesToRebuild(pimpl->nav, g, s, ChangedBoxes(pimpl->builtPieces, g.pieces), tiles)) {
        pimpl->tilesQueuedLast = int(tiles.size() - before);
        pimpl->pendingTiles = std::move(tiles);
        pimpl->builtSignature = g.signature;
        pimpl->builtPieces = g.pieces;
        pimpl->latest = std::move(g);
        pimpl->quietFrames = 0;
        return;
    }
    pimpl->FullBuild(g, s);
    pimpl->builtSignature = g.signature;
    pimpl->builtPieces = std::move(g.pieces);
}

int NavigationSystem::TilesBuiltLast() const { return pimpl->tilesQueuedLast; }
int NavigationSystem::PendingTiles() const { return int(pimpl->pendingTiles.size()); }

void NavigationSystem::PrepareRemoval(GameObject* object) {
    if (!object) return;
    for (const Removal& r : pimpl->removals)
        if (r.object.Get() == object) return;
    pimpl->removals.push_back(Removal{Ref<GameObject>(object)});
}

int NavigationSystem::PreparedTiles() const { return int(pimpl->prepared.size()); }
int NavigationSystem::PreparedTilesUsed() const { return pimpl->preparedUsed; }

std::vector<uint8_t> NavigationSystem::TileBytes() const {
    std::vector<uint8_t> out;
    const dtNavMesh* mesh = pimpl->nav.mesh.get();
    if (!mesh) return out;
    for (int z = 0; z < pimpl->nav.tilesZ; ++z)
        for (int x = 0; x < pimpl->nav.tilesX; ++x) {
            dtTileRef ref = mesh->getTileRefAt(x, z, 0);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&ref);
            out.insert(out.end(), bytes, bytes + sizeof ref);
            const dtMeshTile* tile = ref ? mesh->getTileByRef(ref) : nullptr;
            if (tile && tile->data) out.insert(out.end(), tile->data, tile->data + tile->dataSize);
        }
    return out;
}

void NavigationSystem::FinishPendingTiles() {
    while (pimpl->BuildNextTile()) {
    }
}

bool NavigationSystem::HasNavMesh() const { return pimpl->nav.query != nullptr; }
int NavigationSystem::PolygonCount() const { return pimpl->nav.polygonCount; }
const NavBuildSettings& NavigationSystem::settings() const { return pimpl->settings; }

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    EnsureBuilt();
    if (!pimpl->nav.query) return false;
    float ext[3];
    pimpl->Extents(ext);
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!pimpl->Nearest(from, ext, startRef, start) || !pimpl->Nearest(to, ext, endRef, end)) return false;
    dtNavMeshQuery& q = *pimpl->nav.query;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(q.findPath(startRef, endRef, &start.x, &end.x, &pimpl->filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    bool complete = polys[count - 1] == endRef;
    if (!complete) {
        // Detour ends a partial path at the polygon whose portal came nearest; a polygon
        // next to it (across a tile border) may reach nearer still: end at the reachable
        // point nearest the target.
        Vector3 target = end;
        float closest[3];
        if (dtStatusSucceed(q.closestPointOnPoly(polys[count - 1], &target.x, closest, nullptr)))
            end = Vector3(closest[0], closest[1], closest[2]);
        float best = glm::length(end - target);
        dtPolyRef around[64];
        int found = 0;
        dtPolyRef bestRef = polys[count - 1];
        if (best > 1e-3f && dtStatusSucceed(q.findPolysAroundCircle(polys[count - 1], &target.x, best + 0.01f,
                                                                    &pimpl->filter, around, nullptr, nullptr,
                                                                    &found, 64))) {
            for (int i = 0; i < found; ++i) {
                float pt[3];
                if (dtStatusFailed(q.closestPointOnPoly(around[i], &target.x, pt, nullptr))) continue;
                float d = glm::length(Vector3(pt[0], pt[1], pt[2]) - target);
                if (d < best - 1e-3f) {
                    best = d;
                    bestRef = around[i];
                    end = Vector3(pt[0], pt[1], pt[2]);
                }
            }
        }
        if (bestRef != polys[count - 1] &&
            dtStatusFailed(q.findPath(startRef, bestRef, &start.x, &end.x, &pimpl->filter, polys, &count, kMaxPathPolys)))
            return false;
    }
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(q.findStraightPath(&start.x, &end.x, polys, count, straight, nullptr, nullptr, &cornerCount,
                                          kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavigationSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    EnsureBuilt();
    if (!pimpl->nav.query || !(maxDistance >= 0)) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 on;
    if (!pimpl->Nearest(source, ext, ref, on)) return false;
    float d = glm::length(on - source);
    if (d > maxDistance + 1e-4f) return false;
    hit.position = on;
    hit.distance = d;
    hit.normal = math::Up;
    hit.hit = true;
    return true;
}

bool NavigationSystem::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
    hit = NavMeshHit{};
    EnsureBuilt();
    if (!pimpl->nav.query) return false;
    float ext[3];
    pimpl->Extents(ext);
    dtPolyRef startRef;
    Vector3 start;
    if (!pimpl->Nearest(source, ext, startRef, start)) {
        hit.position = source;
        hit.hit = true;
        return true;
    }
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(pimpl->nav.query->raycast(startRef, &start.x, &target.x, &pimpl->filter, &t, normal, polys,
                                                 &count, kMaxPathPolys)))
        return false;
    if (t > 1.0f) {  // reached the target
        hit.position = target;
        hit.distance = glm::length(target - start);
        return false;
    }
    hit.position = start + (target - start) * t;
    hit.distance = glm::length(hit.position - start);
    hit.normal = Vector3(normal[0], normal[1], normal[2]);
    hit.hit = true;
    return true;
}

void NavigationSystem::Register(NavMeshAgent* agent) {
    if (std::find(agents.begin(), agents.end(), agent) == agents.end()) agents.push_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) { std::erase(agents, agent); }

void NavigationSystem::OnUpdate(Engine& e, float dt) {
    engine = &e;
    if (!pimpl->BuildNextTile()) pimpl->PrepareStep(e);
    // An agent's step may enable or disable others.
    std::vector<Ref<NavMeshAgent>> now(agents.begin(), agents.end());
    for (auto& ref : now) {
        NavMeshAgent* a = ref.Get();
        if (a && a->isActiveAndEnabled() && !a->IsDestroying()) a->Step(dt);
    }
}

}  // namespace engine
