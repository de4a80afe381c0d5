/*
 * Checks mesh geometry on the CPU: the built-in primitives, the fan builder, validity rules,
 * normals and transformed bounds. The parameterised test runs the same size and winding checks
 * over a table of primitives, and the remaining tests build small meshes by hand. Front faces wind
 * counter-clockwise, so the cross product of two triangle edges points out of the visible side,
 * and several tests rely on that.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

// Game code draws and collides in one file: both boxes must be usable side by side.
#include "engine/physics/Bounds.h"

namespace engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vector3 min, max;
    // Set to false for the flat shapes, which skip the centre test.
    bool closed;  // every face points away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, HasTheUnitSizeAndOutwardFacingTriangles) {
    const PrimitiveCase& c = GetParam();
    const Mesh& m = PrimitiveMesh(c.type);
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_FALSE(m.indices.empty());
    MeshBounds b = m.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], c.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max[i], c.max[i], 1e-4f) << "axis " << i;
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]];
        const Vector3& p = m.vertices[m.indices[i + 1]];
        const Vector3& q = m.vertices[m.indices[i + 2]];
        Vector3 face = glm::cross(p - a, q - a);
        // The cross product is twice the triangle's area in length. A collapsed triangle has no
        // direction to compare, so it is passed over.
        if (glm::length(face) < 1e-7f) continue;
        // Counter-clockwise from the front: the face normal agrees with the vertex normal.
        EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0) << "triangle " << i / 3;
        // The centroid, seen from the origin, points outwards on a closed shape around it. On a
        // flat shape through the origin the dot product would be 0 and the check would fail.
        if (c.closed) {
            EXPECT_GT(glm::dot(face, (a + p + q) / 3.0f), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
                      PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}));

TEST(MeshTest, FanSpansItsAngleAndFacesUp) {
    Mesh fan;
    BuildFan(fan, 90, 4, 8, Color(1, 0, 0, 0.5f), Color(1, 0, 0, 0));
    ASSERT_TRUE(fan.IsValid());
    // Eight segments need 9 rim points plus the centre, so 10 vertices, and 8 triangles of 3
    // indices make 24.
    EXPECT_EQ(fan.vertices.size(), 10u);
    EXPECT_EQ(fan.indices.size(), 24u);
    EXPECT_EQ(fan.colors.front().a, 0.5f);
    EXPECT_EQ(fan.colors.back().a, 0.0f);
    // Edges at -45 and +45 degrees around +Z, at the radius.
    EXPECT_NEAR(fan.vertices[1].x, -4 * std::sqrt(0.5f), 1e-4f);
    // The rim runs from vertex 1 to vertex 9, and 4 * sqrt(0.5) is about 2.83. Vertex 5 is the
    // middle of the rim.
    EXPECT_NEAR(fan.vertices[9].x, 4 * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(glm::length(fan.vertices[5]), 4, 1e-4f);
    for (size_t i = 0; i < fan.indices.size(); i += 3) {
        Vector3 face = glm::cross(fan.vertices[fan.indices[i + 1]] - fan.vertices[fan.indices[i]],
                                  fan.vertices[fan.indices[i + 2]] - fan.vertices[fan.indices[i]]);
        EXPECT_GT(face.y, 0);
    }
}

TEST(MeshTest, RebuildingBumpsTheVersionAndCopiesAreSeparate) {
    Mesh a;
    uint64_t v0 = a.Version();
    BuildFan(a, 60, 2, 4, Color::White(), Color::White());
    EXPECT_GT(a.Version(), v0);
    Mesh b = a;
    // A copy takes an id of its own although its contents are equal, so the two meshes can be told
    // apart.
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.vertices, a.vertices);
}

TEST(MeshTest, ValidityCatchesMismatchedArrays) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.indices = {0, 2, 1};
    EXPECT_TRUE(m.IsValid());
    // Three vertices allow indices 0 to 2, so 3 is one past the end.
    m.indices = {0, 2, 3};
    EXPECT_FALSE(m.IsValid()) << "index out of range";
    m.indices = {0, 2};
    EXPECT_FALSE(m.IsValid()) << "not whole triangles";
    m.indices = {0, 2, 1};
    m.colors = {Color::White()};
    EXPECT_FALSE(m.IsValid()) << "one colour for three vertices";
    m.colors.clear();
    m.RecalculateNormals();
    ASSERT_EQ(m.normals.size(), 3u);
    // With the order 0, 2, 1 the edges are +Z and +X, and their cross product is +Y.
    EXPECT_NEAR(m.normals[0].y, 1, 1e-5f);
}

TEST(MeshTest, BoundsFollowATransform) {
    MeshBounds b{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Read right to left: scale, rotate, then move. Scaling makes the half sizes 1, 0.5 and 1, the
    // 45 degree turn widens x to cos 45 + sin 45 = 1.414, and the move puts the right edge at
    // 3.414. Height is untouched.
    Matrix4 m = glm::translate(Matrix4(1), Vector3(2, 0, 0)) * glm::mat4_cast(math::Euler(0, 45, 0)) *
                glm::scale(Matrix4(1), Vector3(2, 1, 2));
    MeshBounds t = b.Transformed(m);
    EXPECT_NEAR(t.max.x, 2 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.min.y, -0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
