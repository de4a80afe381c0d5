/*
 * Turns the scene's static colliders into one world-space triangle list for the navmesh build,
 * with hashes to compare one collection with another. CollectNavGeometry filters colliders through
 * Contributes, adds their shape through AddBox or AddTriangle, and records a NavPiece with a hash
 * and world box for each. All shapes share one vertex list, so indices are offset by what came
 * before. The piece hashes, in collection order, and the build settings are folded into the
 * signature.
 */
#include "NavGeometry.h"

#include <array>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::detail {
namespace {

// The result depends on order as well as on the values, so the same inputs mixed in another
// sequence give a different hash.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// Hashes the bit pattern, so 0.0 and -0.0 count as different.
void MixFloat(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, bits);
}

// Returns the new vertex's index: with nine floats stored afterwards, it is the third vertex,
// index 2.
int AddVertex(NavGeometry& g, const Vector3& v) {
    g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z});
    return int(g.vertices.size() / 3 - 1);
}

// Adds a triangle wound so that its normal points along `outward`; Recast takes the
// upward-facing ones as floor.
void AddTriangle(NavGeometry& g, int a, int b, int c, const Vector3& outward) {
    auto at = [&](int i) { return Vector3(g.vertices[size_t(i) * 3], g.vertices[size_t(i) * 3 + 1], g.vertices[size_t(i) * 3 + 2]); };
    // Recast's walkable test takes the normal as (b - a) x (c - a).
    Vector3 n = glm::cross(at(b) - at(a), at(c) - at(a));
    // Swapping two corners turns the normal round. A dot product of exactly zero, as for a
    // vertical face measured against up, leaves the order as given.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    g.triangles.insert(g.triangles.end(), {a, b, c});
}

// Eight corners of a box given as a local-to-world matrix and local min/max.
void AddBox(NavGeometry& g, const Matrix4& m, const Vector3& lo, const Vector3& hi) {
    std::array<int, 8> idx;
    for (int i = 0; i < 8; ++i) {
        // Each bit of the corner number picks the high side of one axis: corner 5 is binary 101,
        // so high x, low y, high z.
        Vector3 local((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        idx[size_t(i)] = AddVertex(g, Vector3(m * Vector4(local, 1.0f)));
    }
    // Outward is measured from this centre to each face's middle after the transform, so it stays
    // right when the matrix mirrors the box.
    Vector3 mid = Vector3(m * Vector4((lo + hi) * 0.5f, 1.0f));
    // Faces as corner-bit quads: axis bit fixed to 0 or 1.
    for (int axis = 0; axis < 3; ++axis) {
        int bit = 1 << axis;
        int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            int base = side ? bit : 0;
            // Walks round the face so that neighbours differ in one bit. For axis 0, side 1, the
            // corners are 1, 3, 7, 5, split into two triangles along the diagonal 1 to 7.
            int q[4] = {base, base | u, base | u | v, base | v};
            Vector3 faceMid{0};
            for (int k : q) faceMid += Vector3(g.vertices[size_t(idx[size_t(k)]) * 3], g.vertices[size_t(idx[size_t(k)]) * 3 + 1],
                                               g.vertices[size_t(idx[size_t(k)]) * 3 + 2]);
            Vector3 outward = faceMid * 0.25f - mid;
            AddTriangle(g, idx[size_t(q[0])], idx[size_t(q[1])], idx[size_t(q[2])], outward);
            AddTriangle(g, idx[size_t(q[0])], idx[size_t(q[2])], idx[size_t(q[3])], outward);
        }
    }
}

bool Contributes(const Collider& c, const NavBuildSettings& s) {
    // Hit boxes are for queries only: nothing stands on them or walks into them.
    if (!c.enabled() || c.isTrigger() || c.isQueryOnly() || c.IsDestroying()) return false;
    if (!LayerMask(s.walkableMask).Contains(c.gameObject()->layer())) return false;
    // What hangs on a rigidbody can move, so it is no part of the static floor.
    return c.attachedRigidbody() == nullptr;
}

}  // namespace

NavGeometry CollectNavGeometry(const Engine& engine, const NavBuildSettings& settings, const GameObject* without) {
    NavGeometry g;
    uint64_t h = 1469598103934665603ull;
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        if (!Contributes(*c, settings)) continue;
        if (without && (c->gameObject() == without || c->transform()->IsChildOf(without->transform()))) continue;
        // Each collider hashes on its own, so a rebuild can tell which ones changed.
        uint64_t all = h;
        h = 1469598103934665603ull;
        size_t firstVertex = g.vertices.size();
        Mix(h, uint64_t(c->InstanceId()));
        Matrix4 m = c->transform()->localToWorldMatrix();
        // The whole matrix goes in, so moving, turning or scaling a collider changes its hash.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) MixFloat(h, m[i][j]);
        switch (c->Kind()) {
            case ColliderKind::Box: {
                auto* box = static_cast<BoxCollider*>(c);
                Vector3 half = box->size() * 0.5f;
                AddBox(g, m, box->center() - half, box->center() + half);
                MixFloat(h, half.x);
                MixFloat(h, half.y);
                MixFloat(h, half.z);
                break;
            }
            case ColliderKind::Mesh: {
                auto* mesh = static_cast<MeshCollider*>(c);
                // Mixed in before the validity test, so even a mesh that gives no triangles has
                // its version in the hash.
                Mix(h, mesh->MeshVersion());
                Mix(h, mesh->vertices().size() * 7919 + mesh->triangles().size());
                if (!mesh->IsValid()) break;
                // Mesh indices count from the mesh's own first vertex; this shifts them to its
                // place in the shared list.
                int base = int(g.vertices.size() / 3);
                for (const Vector3& v : mesh->vertices()) AddVertex(g, Vector3(m * Vector4(v + mesh->center(), 1.0f)));
                // Meshes count as two-sided: a face turned down is taken as facing up.
                for (size_t t = 0; t + 2 < mesh->triangles().size(); t += 3)
                    AddTriangle(g, base + mesh->triangles()[t], base + mesh->triangles()[t + 1],
                                base + mesh->triangles()[t + 2], math::Up);
                break;
            }
            case ColliderKind::Sphere:
            case ColliderKind::Capsule: {
                // Round shapes are stood in for by their bounds box, already in world space, hence
                // the identity matrix.
                Bounds b = c->bounds();
                AddBox(g, Matrix4(1.0f), b.min(), b.max());
                MixFloat(h, b.extents.x);
                MixFloat(h, b.extents.y);
                break;
            }
        }
        NavPiece piece;
        piece.id = c->InstanceId();
        piece.hash = h;
        if (g.vertices.size() > firstVertex) {
            // Starts from a real vertex, since starting from zero would stretch the box to the
            // world origin. A piece without vertices keeps a zero box.
            piece.lo = piece.hi = Vector3(g.vertices[firstVertex], g.vertices[firstVertex + 1], g.vertices[firstVertex + 2]);
            for (size_t i = firstVertex; i + 2 < g.vertices.size(); i += 3) {
                Vector3 v(g.vertices[i], g.vertices[i + 1], g.vertices[i + 2]);
                piece.lo = glm::min(piece.lo, v);
                piece.hi = glm::max(piece.hi, v);
            }
        }
        g.pieces.push_back(piece);
        Mix(all, h);
        h = all;
    }
    // The same colliders built with other settings give another navmesh, so the settings count
    // towards the signature.
    MixFloat(h, settings.agentRadius);
    MixFloat(h, settings.agentHeight);
    MixFloat(h, settings.agentMaxClimb);
    MixFloat(h, settings.agentMaxSlope);
    MixFloat(h, settings.cellSize);
    MixFloat(h, settings.cellHeight);
    MixFloat(h, settings.minRegionArea);
    Mix(h, uint32_t(settings.walkableMask));
    g.signature = h;
    return g;
}

}  // namespace engine::detail
