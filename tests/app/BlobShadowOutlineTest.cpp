// Blob shadows are drawn as an octagon around the shape the blob shader darkens: every
// point the shader gives any alpha must lie inside it (a point left out would lose a
// faint rim of shadow), and it must stay well inside the square it replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/BlobShadowOutline.h"

namespace vantor {
namespace {

using engine::ShadowBlob;
using engine::Vector2;

// The blob fragment shader's alpha at `local` metres from the centre.
float ShaderAlpha(const ShadowBlob& b, Vector2 local) {
    Vector2 ext = b.extents;
    float round = std::min(ext.x, ext.y);
    Vector2 q = glm::abs(local) - ext + round;
    float d = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
    float soft = 0.15f + 0.35f * round;
    float t = std::clamp((d + soft) / (soft * 0.6f + soft), 0.0f, 1.0f);
    return b.strength * (1 - t * t * (3 - 2 * t));
}

float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool Inside(const std::vector<BlobVertex>& tris, Vector2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 a{tris[i].lx, tris[i].lz}, b{tris[i + 1].lx, tris[i + 1].lz}, c{tris[i + 2].lx, tris[i + 2].lz};
        float ab = Cross(a, b, p), bc = Cross(b, c, p), ca = Cross(c, a, p);
        if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
    }
    return false;
}

float Area(const std::vector<BlobVertex>& tris) {
    float sum = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        sum += std::abs(Cross({tris[i].lx, tris[i].lz}, {tris[i + 1].lx, tris[i + 1].lz},
                              {tris[i + 2].lx, tris[i + 2].lz})) * 0.5f;
    return sum;
}

struct BlobCase {
    const char* name;
    Vector2 extents;
    float largestShareOfTheSquare;  // of the quad reaching the full soft edge past the extents
};

void PrintTo(const BlobCase& c, std::ostream* os) { *os << c.name; }

class BlobShadowOutlineTest : public ::testing::TestWithParam<BlobCase> {};

TEST_P(BlobShadowOutlineTest, HoldsEveryDarkenedPointAndLittleElse) {
    const BlobCase& c = GetParam();
    ShadowBlob blob;
    blob.center = {3.0f, 0.25f, -7.0f};
    blob.extents = c.extents;
    blob.strength = 0.45f;
    std::vector<BlobVertex> tris;
    AppendBlobOutline(blob, tris);
    ASSERT_EQ(tris.size(), 18u);
    for (const BlobVertex& v : tris) {
        // Placed on the receiver around the centre, with the shape the shader reads.
        EXPECT_FLOAT_EQ(v.x, blob.center.x + v.lx);
        EXPECT_FLOAT_EQ(v.y, blob.center.y);
        EXPECT_FLOAT_EQ(v.z, blob.center.z + v.lz);
        EXPECT_EQ(v.ex, blob.extents.x);
        EXPECT_EQ(v.ez, blob.extents.y);
        EXPECT_EQ(v.strength, blob.strength);
    }
    float soft = BlobSoftEdge(blob);
    Vector2 square = blob.extents + soft;
    int darkened = 0;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            Vector2 p{square.x * (2.0f * float(i) / steps - 1), square.y * (2.0f * float(j) / steps - 1)};
            if (ShaderAlpha(blob, p) <= 0) continue;
            ++darkened;
            ASSERT_TRUE(Inside(tris, p)) << "(" << p.x << ", " << p.y << ") has alpha " << ShaderAlpha(blob, p);
        }
    }
    EXPECT_GT(darkened, 0);
    EXPECT_LT(Area(tris), c.largestShareOfTheSquare * 4 * square.x * square.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BlobShadowOutlineTest,
                         ::testing::Values(BlobCase{"Soldier", {0.3f, 0.3f}, 0.6f},
                                           BlobCase{"Crate", {0.8f, 0.8f}, 0.7f},
                                           BlobCase{"WallAlongX", {5.0f, 0.12f}, 0.8f},
                                           BlobCase{"WallAlongZ", {0.12f, 5.0f}, 0.8f},
                                           BlobCase{"Wide", {2.0f, 1.2f}, 0.8f},
                                           BlobCase{"Point", {0.0f, 0.0f}, 0.4f}),
                         [](const ::testing::TestParamInfo<BlobCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantor
