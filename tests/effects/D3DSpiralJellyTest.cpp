#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <string>
#include <utility>

#include "effects/D3DSpiralJelly.h"
#include "effects/D3DSpiralJellyParams.h"
#include "effects/EffectRenderFixture.h"
#include "imaging/ImageBuffer.h"
#include "imaging/MemoryAllocator.h"

namespace veltrane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-12;

TEST(D3DSpiralJellyTest, SpiralOrderWindsClockwiseFromTheTopLeft) {
    struct Case {
        int cols;
        int rows;
        std::vector<int> order;
    };
    const Case cases[] = {
        {3, 3, {0, 1, 2, 5, 8, 7, 6, 3, 4}},
        {4, 3, {0, 1, 2, 3, 7, 11, 10, 9, 8, 4, 5, 6}},
        {2, 2, {0, 1, 3, 2}},
        {1, 1, {0}},
        {4, 1, {0, 1, 2, 3}},
        {1, 4, {0, 1, 2, 3}},
        {3, 4, {0, 1, 2, 5, 8, 11, 10, 9, 6, 3, 4, 7}},
    };
    test::TestHost host;
    for (const Case& c : cases) {
        MemoryAllocator allocator(&host);
        EXPECT_EQ(SpiralOrder(c.cols, c.rows, &allocator), c.order) << c.cols << "x" << c.rows;
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    EXPECT_EQ(host.memory().Allocations(), static_cast<int>(std::size(cases)));
}

TEST(D3DSpiralJellyTest, SpiralOrderListsEveryCellOnceOnEveryGridSize) {
    for (int cols = 1; cols <= 20; ++cols) {
        for (int rows = 1; rows <= 20; ++rows) {
            std::vector<int> order = SpiralOrder(cols, rows, nullptr);
            std::sort(order.begin(), order.end());
            std::vector<int> all(static_cast<size_t>(cols * rows));
            std::iota(all.begin(), all.end(), 0);
            ASSERT_EQ(order, all) << cols << "x" << rows;
        }
    }
}

TEST(D3DSpiralJellyTest, SpiralOrderIsEmptyWithoutAMap) {
    test::TestHost host;
    MemoryAllocator allocator(&host);
    host.memory().FailAllocation(1);
    EXPECT_TRUE(SpiralOrder(3, 3, &allocator).empty());
    EXPECT_EQ(host.memory().Refusals(), 1);
    for (auto [cols, rows] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{-2, -2}}) {
        EXPECT_TRUE(SpiralOrder(cols, rows, &allocator).empty()) << cols << "x" << rows;
    }
    EXPECT_EQ(host.memory().Allocations(), 1); // a grid without cells asks for nothing
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

void ExpectPoint(const Matrix4& m, Vector3D p, Vector3D expected, const char* what) {
    const Vector3D q = m.TransformPoint(p);
    EXPECT_NEAR(q.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(q.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(q.z, expected.z, 1e-9) << what;
}

TEST(D3DSpiralJellyTest, CameraPushesAwayMostHalfwayAndTurnsTowardsItsPoint) {
    ExpectPoint(CameraSwaySpiral(0.0, 1.0, 0.9, 0.1), {0.2, 0.3, 0.4}, {0.2, 0.3, 0.4}, "start");
    ExpectPoint(CameraSwaySpiral(0.5, 0.7, 0.5, 0.5), {0.2, 0.3, 0.4}, {0.2, 0.3, 0.4 - 7.0},
                "halfway, no turn");
    ExpectPoint(CameraSwaySpiral(0.5, 0.0, 1.0, 1.0), {0.2, 0.3, 0.4}, {0.2, 0.3, 0.4},
                "no amount");
    // Point (0.5, 1), amount 1, t = 0.5: only the turn about x by p = pi * 0.6.
    const double p = kPi * double(0.6f);
    ExpectPoint(CameraSwaySpiral(0.5, 1.0, 0.5, 1.0), {0.0, 1.0, 0.0},
                {0.0, std::cos(p), -std::sin(p) - 10.0}, "turned about x");
    // Point (1, 0.5): about z by 0.2 p, then about y by p.
    const double a = double(0.2f) * p;
    ExpectPoint(CameraSwaySpiral(0.5, 1.0, 1.0, 0.5), {1.0, 0.0, 0.0},
                {std::cos(a) * std::cos(p), -std::sin(a), std::cos(a) * std::sin(p) - 10.0},
                "turned about z and y");
}

// A tile of the screen's top-left quarter, centroid (-0.5, 0.5, 0), with two pictures
// told apart by their addresses only.
struct Tile {
    ImageBuffer front;
    ImageBuffer back;
    QuadFace face;

    Tile() {
        face = QuadFace({-1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, &front, &back, 0, {}, {});
    }
};

TEST(D3DSpiralJellyTest, JellyFlipCourseOfOneTurn) {
    // Four tiles at overlap 0.5: tile 1 runs from 0.2 to 0.6 (w = 0.4).
    struct Case {
        const char* what;
        double t;
        int mode;
        bool showsBack;
        bool moved;
    };
    const Case cases[] = {{"before its run", 0.2, 1, false, false},
                          {"a little into it", 0.21, 1, false, true},
                          {"past the vanishing point", 0.26, 2, true, true},
                          {"bouncing", 0.45, 0, true, true},
                          {"after its run", 0.6, 1, true, false},
                          {"long after", 1.0, 2, true, false}};
    for (const Case& c : cases) {
        Tile tile;
        const Matrix4 m = D3DSpiralJelly::JellyFlip(&tile.face, 4, 1, c.t, 0.5, c.mode);
        EXPECT_EQ(tile.face.frontImage, c.showsBack ? &tile.back : &tile.front) << c.what;
        EXPECT_EQ(tile.face.backImage, c.showsBack ? &tile.front : &tile.back) << c.what;
        Matrix4 identity;
        identity.SetIdentity();
        bool isIdentity = true;
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                isIdentity = isIdentity && std::abs(m.m[r][k] - identity.m[r][k]) < 1e-15;
            }
        }
        EXPECT_EQ(!isIdentity, c.moved) << c.what;
    }
}

TEST(D3DSpiralJellyTest, JellyFlipTipsBouncesAndShrinks) {
    // n = 4, k = 1, overlap 0.5, t = 0.35: L = 0.375 and j = sin(1.5 pi) = -1. Mode 1 tips
    // the tile by -1 radian about x through its centre, without scaling, and moves it
    // 3 (1 - L) = 1.875 towards the eye.
    Tile tile;
    D3DSpiralJelly::JellyFlip(&tile.face, 4, 1, 0.35, 0.5, 1);
    const Vector3D c = tile.face.Centroid();
    EXPECT_NEAR(c.x, -0.5, kTolerance);
    EXPECT_NEAR(c.y, 0.5, kTolerance);
    EXPECT_NEAR(c.z, 1.875, kTolerance);
    // Corner 0 sits at (-0.5, +0.5) from the centre; about x by -1: y' = 0.5 cos 1,
    // z' = 0.5 sin 1.
    EXPECT_NEAR(tile.face.corners[0].x, -1.0, kTolerance);
    EXPECT_NEAR(tile.face.corners[0].y, 0.5 + 0.5 * std::cos(1.0), kTolerance);
    EXPECT_NEAR(tile.face.corners[0].z, 1.875 + 0.5 * std::sin(1.0), kTolerance);

    // Mode 2 tips about y instead: corner 0's height is kept.
    Tile aboutY;
    D3DSpiralJelly::JellyFlip(&aboutY.face, 4, 1, 0.35, 0.5, 2);
    EXPECT_NEAR(aboutY.face.corners[0].y, 1.0, kTolerance);
    EXPECT_NEAR(aboutY.face.corners[0].x, -0.5 - 0.5 * std::cos(1.0), kTolerance);

    // Mode 0 never tips: the tile stays parallel to the screen.
    Tile flat;
    D3DSpiralJelly::JellyFlip(&flat.face, 4, 1, 0.35, 0.5, 0);
    for (const Vector3D& corner : flat.face.corners) {
        EXPECT_NEAR(corner.z, 1.875, kTolerance);
    }

    // One tile over the whole transition at t = 0.125: j = 1, the tile has shrunk to its
    // centre, 2.625 units back, and still shows its front picture.
    Tile vanished;
    D3DSpiralJelly::JellyFlip(&vanished.face, 1, 0, 0.125, 1.0, 1);
    for (const Vector3D& corner : vanished.face.corners) {
        EXPECT_NEAR(corner.x, -0.5, kTolerance);
        EXPECT_NEAR(corner.y, 0.5, kTolerance);
        EXPECT_NEAR(corner.z, -2.625, kTolerance);
    }
    EXPECT_EQ(vanished.face.frontImage, &vanished.front);
}

TEST(D3DSpiralJellyTest, OverlapDecidesWhenEachTileTurns) {
    // Overlap 1: all tiles run together over the whole transition; overlap 0: tile k runs
    // over [k/n, (k+1)/n].
    struct Case {
        double overlap;
        int index;
        double t;
        bool moved;
    };
    // Moments three eighths into a run, where the tile is well away from its rest place.
    const Case cases[] = {{1.0, 0, 0.3, true},     {1.0, 9, 0.3, true},    {0.0, 0, 0.0375, true},
                          {0.0, 1, 0.0375, false}, {0.0, 1, 0.1375, true}, {0.0, 9, 0.8375, false},
                          {0.0, 9, 0.9375, true}};
    for (const Case& c : cases) {
        Tile tile;
        const QuadFace rest = tile.face;
        D3DSpiralJelly::JellyFlip(&tile.face, 10, c.index, c.t, c.overlap, 0);
        const bool moved = std::abs(tile.face.corners[0].z - rest.corners[0].z) > 1e-12 ||
                           std::abs(tile.face.corners[0].x - rest.corners[0].x) > 1e-12;
        EXPECT_EQ(moved, c.moved) << c.overlap << " " << c.index << " " << c.t;
    }
}

using Param = D3DSpiralJellyParam;

// 60 x 48 frames: a 3 x 3 grid cuts them into whole pixels.
using D3DSpiralJellyRenderTest =
    test::EffectRenderFixture<D3DSpiralJelly, test::Pictures::Pattern, 60, 48>;

// Mean absolute difference of the colour bytes over the middle of one cell of a 3 x 3
// grid of a 60 x 48 frame.
double CellDifference(const test::TestFrame& a, const test::TestFrame& b, int cell) {
    const int x0 = (cell % 3) * 20 + 6;
    const int y0 = (cell / 3) * 16 + 5;
    double sum = 0.0;
    for (int y = y0; y < y0 + 6; ++y) {
        for (int x = x0; x < x0 + 8; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a.At(x, y)[c]) - b.At(x, y)[c]);
            }
        }
    }
    return sum / (6 * 8 * 3);
}

TEST_F(D3DSpiralJellyRenderTest, TilesTurnOneAfterAnotherAlongTheSpiral) {
    // 3 x 3 tiles without overlap: each runs for a ninth of the transition, in the order
    // 0, 1, 2, 5, 8, 7, 6, 3, 4. Just after the fifth run ends, the cells 0, 1, 2, 5 and 8
    // lie flat showing the arriving picture and 6, 3 and 4 still show the leaving one
    // (cell 7 is shrinking).
    host.SetFloat(Param::Columns, 0.11f);
    host.SetFloat(Param::Rows, 0.11f);
    host.SetFloat(Param::Cohesion, 0.0f);
    test::TestFrame frame(60, 48);
    ASSERT_TRUE(Render(5.0 / 9.0 + 0.005, outgoing, incoming, frame));
    for (int cell : {0, 1, 2, 5, 8}) {
        EXPECT_LT(CellDifference(frame, incoming, cell), 3.0) << "cell " << cell;
    }
    for (int cell : {6, 3, 4}) {
        EXPECT_LT(CellDifference(frame, outgoing, cell), 3.0) << "cell " << cell;
        EXPECT_GT(CellDifference(frame, incoming, cell), 20.0) << "cell " << cell;
    }
}

TEST_F(D3DSpiralJellyRenderTest, SpiralOutIsSpiralInPlayedBackwards) {
    // Over transparent black the reversed row draws, at progress u over (X, Y), exactly
    // what the forward row draws at 1 - u over (Y, X).
    for (double u : {0.2, 0.5, 0.7}) {
        ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset("Spiral Out")));
        test::TestFrame out(60, 48);
        ASSERT_TRUE(Render(u, outgoing, incoming, out));
        ASSERT_TRUE(test::ApplyPreset(host, &effect, Preset("Spiral In")));
        test::TestFrame in(60, 48);
        ASSERT_TRUE(Render(1.0 - u, incoming, outgoing, in));
        EXPECT_TRUE(out.SameAs(in)) << u;
        EXPECT_FALSE(out.SameAs(outgoing) || out.SameAs(incoming)) << u;
    }
}

TEST_F(D3DSpiralJellyRenderTest, WithoutAVisitedMapOnlyTheBackgroundIsDrawnAndTheAnswerIsFalse) {
    // The map is the frame's first allocation; refused, the render has drawn its
    // background (the outgoing frame by default) and no tile, and answers false, as the
    // class's description tells the checks that sweep every class.
    EXPECT_EQ(effect.Description().refusedMemory, RefusedMemory::EndsAfterBackground);
    host.memory().FailAllocation(1);
    test::TestFrame frame(60, 48);
    EXPECT_FALSE(Render(0.5, outgoing, incoming, frame));
    EXPECT_TRUE(frame.SameAs(outgoing));
    EXPECT_EQ(host.memory().Refusals(), 1);
    EXPECT_TRUE(effect.renderer.lights.empty());
    EXPECT_EQ(effect.renderer.allocator, nullptr);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);

    // The next frame gets its map and draws its tiles again.
    test::TestFrame next(60, 48);
    EXPECT_TRUE(Render(0.5, outgoing, incoming, next));
    EXPECT_FALSE(next.SameAs(outgoing));
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

// Largest difference of any byte between two frames.
int LargestDifference(const test::TestFrame& a, const test::TestFrame& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                largest = std::max(largest, std::abs(int(a.At(x, y)[c]) - b.At(x, y)[c]));
            }
        }
    }
    return largest;
}

TEST_F(D3DSpiralJellyRenderTest, WithDepthTheTilesTurnOnlyWhileTheGridIsAway) {
    // Depth 1 and cohesion 1 (all tiles together): the turns are squeezed into
    // 0.2 < t < 0.8. At t = 0.19 no tile has moved and at t = 0.81 all have finished,
    // with the grid equally far away both times (10 sin(pi t)), so the one frame shows
    // the leaving picture exactly where the other shows the arriving one. In between the
    // tiles are on their way.
    host.SetFloat(Param::Depth, 1.0f);
    host.SetFloat(Param::Cohesion, 1.0f);
    host.SetChoice(Param::Background, 2);
    test::TestFrame before(60, 48);
    test::TestFrame after(60, 48);
    test::TestFrame during(60, 48);
    ASSERT_TRUE(Render(0.19, incoming, outgoing, before)); // shows `incoming`, untouched
    ASSERT_TRUE(Render(0.81, outgoing, incoming, after));  // shows `incoming`, turned
    ASSERT_TRUE(Render(0.25, incoming, outgoing, during));
    EXPECT_LE(LargestDifference(before, after), 2);
    EXPECT_GT(LargestDifference(before, during), 40);
    EXPECT_FALSE(before.SameAs(incoming)); // the grid is pushed away, not full-frame
}

TEST_F(D3DSpiralJellyRenderTest, ReadsEachParameterOnceByItsType) {
    const test::ParamReads expected = {{0, ParamType::Float}, {1, ParamType::Float},
                                       {2, ParamType::Float}, {4, ParamType::Choice},
                                       {5, ParamType::Bool},  {6, ParamType::Choice},
                                       {3, ParamType::Float}};
    ExpectReads(0.3, expected);
}

} // namespace
} // namespace veltrane
