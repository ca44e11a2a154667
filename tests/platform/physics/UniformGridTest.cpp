#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/UniformGrid.h"

namespace rg {
namespace {

bool Same(const CellRange& a, const CellRange& b) {
    for (int k = 0; k < 3; ++k)
        if (a.lo[k] != b.lo[k] || a.hi[k] != b.hi[k]) return false;
    return true;
}

// A ball that keeps its cells is told so by comparing, not by working the cells out again:
// the two must agree for every box, on cell edges too, and at every cell size.
TEST(UniformGrid, KeepsAgreesWithRangeOf) {
    std::mt19937 rng(11);
    // Sizes that are powers of two put the edges below exactly where they are asked for.
    for (float cellSize : {1.0f, 0.25f, 2.0f, 0.37f}) {
        UniformGrid grid(cellSize);
        std::uniform_real_distribution<float> at(-4 * cellSize, 4 * cellSize);
        std::uniform_real_distribution<float> reach(0, 0.8f * cellSize);
        std::uniform_int_distribution<int> shift(-1, 1);
        for (int i = 0; i < 20000; ++i) {
            Vector3 c{at(rng), at(rng), at(rng)};
            Vector3 e{reach(rng), reach(rng), reach(rng)};
            Aabb box{c - e, c + e};
            // Now and then a side on a cell edge.
            auto edge = [&](float v) { return (std::round(v / cellSize) + 0.5f) * cellSize; };
            if (i % 4 == 1) box.max[i % 3] = std::max(box.min[i % 3], edge(box.max[i % 3]));
            if (i % 4 == 2) box.min[i % 3] = std::min(box.max[i % 3], edge(box.min[i % 3]));
            CellRange own;
            grid.RangeOf(box.min, box.max, own);
            EXPECT_TRUE(grid.Keeps(box, own));
            CellRange other = own;
            const int k = i % 3;
            (rng() & 1 ? other.lo : other.hi)[k] += shift(rng);
            EXPECT_EQ(grid.Keeps(box, other), Same(own, other));
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(UniformGrid().Keeps({{nan, 0, 0}, {0, 0, 0}}, CellRange{}));
}

}  // namespace
}  // namespace rg
