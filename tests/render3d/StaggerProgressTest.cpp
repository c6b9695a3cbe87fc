#include "render3d/StaggerProgress.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace veltrane {
namespace {

struct StaggerCase {
    int32_t i, n;
    double overlap, t;
    double expected;
};

TEST(StaggerProgressTest, PiecesStartOneAfterAnotherWithOverlap) {
    const StaggerCase cases[] = {
        // No overlap, 4 pieces: runs of 0.25; piece 2 runs from 0.5 to 0.75.
        {2, 4, 0.0, 0.5, 0.0},
        {2, 4, 0.0, 0.625, 0.5},
        {2, 4, 0.0, 0.75, 1.0},
        {2, 4, 0.0, 0.4, 0.0},
        {2, 4, 0.0, 0.9, 1.0},
        {0, 4, 0.0, 0.125, 0.5},
        {3, 4, 0.0, 1.0, 1.0}, // the last piece ends at 1
        {3, 4, 0.0, 0.875, 0.5},
        // Half overlap, 3 pieces: runs of 0.5 starting at 0, 0.25 and 0.5.
        {0, 3, 0.5, 0.5, 1.0},
        {1, 3, 0.5, 0.5, 0.5},
        {2, 3, 0.5, 0.5, 0.0},
        {2, 3, 0.5, 0.75, 0.5},
        {2, 3, 0.5, 1.0, 1.0},
        // Full overlap: every piece follows t itself.
        {0, 5, 1.0, 0.3, 0.3},
        {4, 5, 1.0, 0.3, 0.3},
        // One piece follows t, clamped.
        {0, 1, 0.0, 0.3, 0.3},
        {0, 1, 0.25, -0.5, 0.0},
        {0, 1, 0.25, 1.5, 1.0},
    };
    for (const StaggerCase& c : cases) {
        EXPECT_DOUBLE_EQ(StaggerProgress(c.i, c.n, c.overlap, c.t), c.expected)
            << "i " << c.i << " n " << c.n << " o " << c.overlap << " t " << c.t;
    }
}

TEST(StaggerProgressTest, NoPiecesWithoutOverlapStayAtRest) {
    // The run 1 / (0 + 1 * 0) has no finite length.
    EXPECT_EQ(StaggerProgress(0, 0, 0.0, 0.5), 0.0);
    EXPECT_EQ(StaggerProgress(1, 0, 0.0, 1.0), 0.0);
}

} // namespace
} // namespace veltrane
