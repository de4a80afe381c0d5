/*
 * Samples the noise function over a grid and checks its range, repeatability, smoothness and value
 * at whole-number points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

TEST(PerlinNoiseTest, SmoothRepeatableAndSpreadOverZeroToOne) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        // Covers 80 columns by 50 rows, with x from -7 to about 22.2 and y from 3 to about 17.2,
        // so negative coordinates are tested too.
        const float x = float(i % 80) * 0.37f - 7, y = float(i / 80) * 0.29f + 3;
        const float v = math::PerlinNoise(x, y);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        EXPECT_EQ(v, math::PerlinNoise(x, y)) << "same point, same value";
        // A small step moves the value a little: no jumps at the cell edges.
        EXPECT_LT(std::fabs(math::PerlinNoise(x + 0.01f, y) - v), 0.03f) << x << ", " << y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.2f) << "it reaches towards both ends";
    EXPECT_GT(hi, 0.8f);
    for (float x : {-3.0f, 0.0f, 1.0f, 42.0f}) EXPECT_FLOAT_EQ(math::PerlinNoise(x, 5.0f), 0.5f) << "whole-number points";
    // Both points sit halfway across a cell, one cell apart, so equal values would suggest a
    // pattern repeating in each cell.
    EXPECT_NE(math::PerlinNoise(0.5f, 10.3f), math::PerlinNoise(1.5f, 10.3f)) << "different rows differ";
}

}  // namespace
}  // namespace engine
