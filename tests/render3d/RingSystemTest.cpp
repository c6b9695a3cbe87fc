#include "render3d/RingSystem.h"

#include "render3d/QuadMeshCreator.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrane {
namespace {

constexpr double kRounding = 1e-15;

void ExpectNear(Vector3D actual, Vector3D expected) {
    EXPECT_NEAR(actual.x, expected.x, kRounding);
    EXPECT_NEAR(actual.y, expected.y, kRounding);
    EXPECT_NEAR(actual.z, expected.z, kRounding);
}

TEST(RingSystemTest, RingFacesWalkEachSquareBorderInRowOrder) {
    struct Case {
        unsigned k, m;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {0, 2, {0, 1, 2, 3, 5, 6, 7, 8}},
        {1, 2, {4}},
        {2, 2, {}},
        {0, 1, {0}},
        {1, 1, {}},
        {0, 0, {}}, // no rings, no grid
        {0, 3, {0, 1, 2, 3, 4, 5, 9, 10, 14, 15, 19, 20, 21, 22, 23, 24}},
        {1, 3, {6, 7, 8, 11, 13, 16, 17, 18}},
        {2, 3, {12}},
        {7, 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RingSystem::RingFaces(c.k, c.m), c.indices) << "ring " << c.k << " of " << c.m;
    }
}

// A 3 x 3 grid over the screen rectangle: two rings.
QuadMesh ThreeByThree() {
    return QuadMeshCreator().CreateGrid(GridSpec{
        .texWidth = 31,
        .texHeight = 31,
        .corners = {{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
        .cols = 3,
        .rows = 3,
    });
}

TEST(RingSystemTest, RingsTurnAboutTheFrameCentreOuterRingFirst) {
    const RingSystem rings(ThreeByThree());
    // No overlap, two rings: the outer ring turns over [0, 0.5], the centre over [0.5, 1].
    const std::vector<QuadFace> half = rings.TurnFaces(0.5, 0.0, 2, true, false);
    ASSERT_EQ(half.size(), 9u);
    // Top-left cell's corner (-1, 1, 0) has gone half a turn about the y axis.
    ExpectNear(half[0].corners[0], {1.0, 1.0, 0.0});
    ExpectNear(half[8].corners[2], {-1.0, -1.0, 0.0});
    // The centre cell has not started.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(half[4].corners[k].x, rings.mesh.faces[4].corners[k].x);
        EXPECT_EQ(half[4].corners[k].z, rings.mesh.faces[4].corners[k].z);
    }
}

TEST(RingSystemTest, DirectionAndAxisOfTheTurn) {
    const RingSystem rings(ThreeByThree());
    // A quarter of the outer ring's run: a quarter turn. The top-right corner (1, 1, 0)
    // of cell 2 comes towards the viewer about y, goes away with negate, and about x
    // the upper edge goes away.
    ExpectNear(rings.TurnFaces(0.25, 0.0, 2, true, false)[2].corners[1], {0.0, 1.0, 1.0});
    ExpectNear(rings.TurnFaces(0.25, 0.0, 2, true, true)[2].corners[1], {0.0, 1.0, -1.0});
    ExpectNear(rings.TurnFaces(0.25, 0.0, 2, false, false)[2].corners[1], {1.0, 0.0, -1.0});
}

TEST(RingSystemTest, TheStaggerCountsRingsNotFaces) {
    const RingSystem rings(ThreeByThree());
    // Half overlap, two rings: runs of 1 / 1.5 starting at 0 and 1/3. At t = 1/3 the
    // outer ring is half way (a quarter turn) and the centre at rest.
    const std::vector<QuadFace> faces = rings.TurnFaces(1.0 / 3, 0.5, 2, true, false);
    ExpectNear(faces[2].corners[1], {0.0, 1.0, 1.0});
    EXPECT_EQ(faces[4].corners[0].z, 0.0);
}

TEST(RingSystemTest, NoRingsOrTooSmallAMeshAreHandledQuietly) {
    const RingSystem rings(ThreeByThree());
    const std::vector<QuadFace> none = rings.TurnFaces(1.0, 0.0, 0, true, false);
    ASSERT_EQ(none.size(), 9u);
    EXPECT_EQ(none[0].corners[0].x, -1.0);
    // Three rings need a 5 x 5 grid; indices past the 9 faces are skipped.
    const std::vector<QuadFace> short_ = rings.TurnFaces(1.0, 0.0, 3, true, false);
    EXPECT_EQ(short_.size(), 9u);
    EXPECT_TRUE(RingSystem{QuadMesh()}.TurnFaces(1.0, 0.0, 2, true, false).empty());
}

} // namespace
} // namespace veltrane
