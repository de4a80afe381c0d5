/*
 * Holds mesh geometry and generates the built-in primitives and the fan. The generators append
 * through AddVertex and AddOrientedTriangle, which keep vertices and normals the same length and
 * settle the winding from the normals. PrimitiveMesh builds all primitives once and hands out
 * shared constant references. Each Mesh takes an id from a common counter, and the editing methods
 * here report new content through MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Starts at 1, so the counter does not hand out 0 first. Being atomic, it gives distinct ids to
// meshes constructed on different threads.
std::atomic<uint64_t> nextMeshId{1};

constexpr float Pi = 3.14159265358979f;

/// Adds a triangle wound counter-clockwise around the normals of its vertices, so
/// generators need not track the winding of each face.
void AddOrientedTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The normals must already be stored for all three vertices. The plane's corners 0, 1, 2 give
    // a face vector of (0, -100, 0) against normals pointing up, so the dot product is negative
    // and the triangle is stored as 0, 2, 1.
    Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    return uint32_t(m.vertices.size() - 1);
}

void BuildBox(Mesh& m) {
    // Four vertices per face so each face keeps its own flat normal.
    const std::array<Vector3, 6> normals{Vector3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // u must not be parallel to n, or the cross product would be zero. The top and bottom
        // faces therefore take X and the other faces take Y; v then completes the face's axes.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t base = AddVertex(m, c - u * 0.5f - v * 0.5f, n);
        AddVertex(m, c + u * 0.5f - v * 0.5f, n);
        AddVertex(m, c + u * 0.5f + v * 0.5f, n);
        AddVertex(m, c - u * 0.5f + v * 0.5f, n);
        AddOrientedTriangle(m, base, base + 1, base + 2);
        AddOrientedTriangle(m, base, base + 2, base + 3);
    }
}

struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

/// Surface of revolution about the Y axis through the profile points (bottom to top).
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // Runs to segments inclusive: the last column repeats the first one's position, so the
        // quads at the seam need no wrap-around index. With 20 segments a ring has 21 vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Pi * float(s) / float(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 n{p.normalRadial * ca, p.normalY, p.normalRadial * sa};
            AddVertex(m, {p.radius * ca, p.y, p.radius * sa}, glm::normalize(n));
        }
    }
    uint32_t ring = uint32_t(segments + 1);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = base + uint32_t(r) * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Each quad between two rings is two triangles. Where a ring shrinks to a pole its
            // vertices coincide and one of the two has no area, so it is left out. The threshold
            // is above zero because the float cosine at a pole is tiny rather than exactly 0.
            if (profile[r].radius > 1e-6f) AddOrientedTriangle(m, a, b, d);
            if (profile[r + 1].radius > 1e-6f) AddOrientedTriangle(m, a, d, c);
        }
    }
}

// The cap has its own rim vertices instead of sharing those of the side, so the edge between them
// keeps two different normals and shades as a hard edge.
void AddCap(Mesh& m, float y, float radius, float normalY, int segments) {
    Vector3 n{0, normalY, 0};
    uint32_t centre = AddVertex(m, {0, y, 0}, n);
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Pi * float(s) / float(segments);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s) AddOrientedTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

/// Quarter-circle profile of a hemisphere of `radius` centred at height `cy`.
void AppendHemisphere(std::vector<ProfilePoint>& out, float radius, float cy, bool top, int steps) {
    // Emits steps + 1 points, from low to high y for both halves, so a bottom and a top half can
    // be chained into one profile. The cosine and sine serve as both the offset from the centre
    // and the unit normal.
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float phi = top ? t * Pi / 2 : -Pi / 2 + t * Pi / 2;  // from the equator up, or from the pole up
        float c = std::cos(phi), s = std::sin(phi);
        out.push_back({radius * c, cy + radius * s, c, s});
    }
}

Mesh BuildPrimitive(PrimitiveType type) {
    Mesh m;
    const int segments = 20;
    switch (type) {
        case PrimitiveType::Box: BuildBox(m); break;
        case PrimitiveType::Sphere: {
            std::vector<ProfilePoint> p;
            AppendHemisphere(p, 0.5f, 0, false, 6);
            // Both halves contain the equator. Dropping one copy leaves 13 profile points and
            // avoids a band of zero height.
            p.pop_back();
            AppendHemisphere(p, 0.5f, 0, true, 6);
            AddRevolution(m, p, segments);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> p;
            // Here both equators stay: they lie at y = -0.5 and y = 0.5, and the band between them
            // forms the straight side. The capsule spans y from -1 to 1.
            AppendHemisphere(p, 0.5f, -0.5f, false, 5);
            AppendHemisphere(p, 0.5f, 0.5f, true, 5);
            AddRevolution(m, p, segments);
            break;
        }
        case PrimitiveType::Cylinder:
            AddRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
            AddCap(m, 1, 0.5f, 1, segments);
            AddCap(m, -1, 0.5f, -1, segments);
            break;
        case PrimitiveType::Cone: {
            // Side normals lean up by the slope (radius 0.5 over height 1).
            float len = std::sqrt(1.0f + 0.25f);
            // The side runs along (-0.5, 1) in radius and height, so (1, 0.5) is perpendicular to
            // it; dividing by len, about 1.118, gives (0.894, 0.447). The apex is a full ring of
            // radius 0, so each column there keeps its own normal.
            AddRevolution(m, {{0.5f, -0.5f, 1 / len, 0.5f / len}, {0, 0.5f, 1 / len, 0.5f / len}}, segments);
            AddCap(m, -0.5f, 0.5f, -1, segments);
            break;
        }
        case PrimitiveType::Plane: {
            Vector3 n{0, 1, 0};
            AddVertex(m, {-5, 0, -5}, n);
            AddVertex(m, {5, 0, -5}, n);
            AddVertex(m, {5, 0, 5}, n);
            AddVertex(m, {-5, 0, 5}, n);
            AddOrientedTriangle(m, 0, 1, 2);
            AddOrientedTriangle(m, 0, 2, 3);
            break;
        }
        case PrimitiveType::Quad: {
            Vector3 n{0, 0, -1};
            AddVertex(m, {-0.5f, -0.5f, 0}, n);
            AddVertex(m, {0.5f, -0.5f, 0}, n);
            AddVertex(m, {0.5f, 0.5f, 0}, n);
            AddVertex(m, {-0.5f, 0.5f, 0}, n);
            AddOrientedTriangle(m, 0, 1, 2);
            AddOrientedTriangle(m, 0, 2, 3);
            break;
        }
    }
    return m;
}

}  // namespace

// Encloses the eight transformed corners in a new axis-aligned box, which may be looser than the
// shape: a unit cube turned 45 degrees about Y becomes about 1.41 wide in x and z. The bits of i
// choose the corner, so i = 5 takes max x, min y, max z.
MeshBounds MeshBounds::Transformed(const Matrix4& m) const {
    MeshBounds out{Vector3(INFINITY), Vector3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vector3 p = Vector3(m * Vector4(corner, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

Mesh::Mesh() : id(nextMeshId++) {}

// A copy gets a fresh id, so anything keyed by id treats it as a separate mesh.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), normals(other.normals), colors(other.colors), indices(other.indices),
      id(nextMeshId++) {}

// Assignment keeps this mesh's own id and reports the new content through MarkChanged instead.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices = other.vertices;
        normals = other.normals;
        colors = other.colors;
        indices = other.indices;
        MarkChanged();
    }
    return *this;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

// Covers all vertices, including those that no index uses. An empty mesh gives default bounds.
MeshBounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    MeshBounds b{vertices[0], vertices[0]};
    for (const Vector3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal. Its direction follows the index
        // order.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable face sum get the up vector, since normalising a zero vector would
    // give NaN.
    for (Vector3& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vector3(0, 1, 0);
    MarkChanged();
}

// Normals and colours are optional, but when present they need one entry per vertex. Code that
// reads through the indices relies on the last check.
bool Mesh::IsValid() const {
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

const Mesh& PrimitiveMesh(PrimitiveType type) {
    // The array is indexed by the enum's integer value, so its order must match the enum, not the
    // switch in BuildPrimitive. A value out of range falls back to the box.
    static const std::array<Mesh, 7> meshes{
        BuildPrimitive(PrimitiveType::Box),     BuildPrimitive(PrimitiveType::Sphere),
        BuildPrimitive(PrimitiveType::Capsule), BuildPrimitive(PrimitiveType::Cylinder),
        BuildPrimitive(PrimitiveType::Plane),   BuildPrimitive(PrimitiveType::Quad),
        BuildPrimitive(PrimitiveType::Cone)};
    int i = int(type);
    return meshes[size_t(i >= 0 && i < 7 ? i : 0)];
}

void BuildFan(Mesh& mesh, float angleDeg, float radius, int segments, const Color& centre, const Color& edge) {
    // The arrays are emptied directly rather than through Clear, so MarkChanged is called once,
    // when the new geometry is complete.
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    if (segments < 1) segments = 1;
    const Vector3 up{0, 1, 0};
    AddVertex(mesh, {0, 0, 0}, up);
    mesh.colors.push_back(centre);
    float half = angleDeg * 0.5f * math::Deg2Rad;
    for (int s = 0; s <= segments; ++s) {
        // Spreads the rim evenly about +Z. For 90 degrees and 3 segments the angles are -45, -15,
        // 15 and 45; sine goes to x and cosine to z, so angle 0 points along +Z.
        float a = -half + 2 * half * float(s) / float(segments);
        AddVertex(mesh, {radius * std::sin(a), 0, radius * std::cos(a)}, up);
        mesh.colors.push_back(edge);
    }
    for (uint32_t s = 1; s <= uint32_t(segments); ++s) AddOrientedTriangle(mesh, 0, s, s + 1);
    mesh.MarkChanged();
}

}  // namespace engine
