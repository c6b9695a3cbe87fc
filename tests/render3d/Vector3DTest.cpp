/*
 * Tests Vector3D's value arithmetic, its Normalize and Divide with a near-zero cutoff, and the
 * free Dot, Cross, Length and FaceNormal helpers.
 */
#include "render3d/Vector3D.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// Compares each component with EXPECT_DOUBLE_EQ, which allows a few units of rounding in the last
// place.
void ExpectVector(Vector3D actual, Vector3D expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

// The last check shows that Add, Subtract and Scale each return a new vector rather than changing
// a.
TEST(Vector3DTest, ArithmeticLeavesTheReceiverUnchanged) {
    const Vector3D a{1.0, 2.0, 3.0};
    ExpectVector(a.Add({0.5, -2.0, 1.0}), {1.5, 0.0, 4.0});
    ExpectVector(a.Subtract({0.5, -2.0, 1.0}), {0.5, 4.0, 2.0});
    ExpectVector(a.Scale(-2.0), {-2.0, -4.0, -6.0});
    ExpectVector(a, {1.0, 2.0, 3.0});
}

struct NormalizeCase {
    Vector3D in;
    Vector3D out;
};

// A vector whose length is below the float value 1e-6 comes back as zero; a length of exactly that
// value still normalizes. For example, (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
TEST(Vector3DTest, NormalizeZeroesVectorsShorterThanTheSinglePrecisionLimit) {
    const NormalizeCase cases[] = {
        {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
        {{1e-7, 0.0, 0.0}, {0.0, 0.0, 0.0}},
        {{9.9e-7, 0.0, 0.0}, {0.0, 0.0, 0.0}},
        {{double(1e-6f), 0.0, 0.0}, {1.0, 0.0, 0.0}}, // not below the limit itself
        {{0.0, 3.0, 4.0}, {0.0, 0.6, 0.8}},
        {{0.0, 0.0, -5.0}, {0.0, 0.0, -1.0}},
    };
    for (const NormalizeCase& c : cases) {
        Vector3D v = c.in;
        v.Normalize();
        ExpectVector(v, c.out);
    }
}

// The cutoff applies to the divisor's magnitude, so -1e-7 also gives zero, while -4.0 divides
// normally.
TEST(Vector3DTest, DivideByNearZeroGivesTheZeroVector) {
    const Vector3D a{2.0, -4.0, 6.0};
    ExpectVector(a.Divide(0.0), {0.0, 0.0, 0.0});
    ExpectVector(a.Divide(-1e-7), {0.0, 0.0, 0.0});
    ExpectVector(a.Divide(9.9e-7), {0.0, 0.0, 0.0});
    ExpectVector(a.Divide(2.0), {1.0, -2.0, 3.0});
    ExpectVector(a.Divide(-4.0), {-0.5, 1.0, -1.5});
}

// Worked values: 4 - 10 + 18 = 12; (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3); sqrt(4 + 9 +
// 36) = 7.
TEST(Vector3DTest, DotCrossAndLength) {
    EXPECT_DOUBLE_EQ(Dot({1.0, 2.0, 3.0}, {4.0, -5.0, 6.0}), 12.0);
    ExpectVector(Cross({1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}), {0.0, 0.0, 1.0});
    ExpectVector(Cross({0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}), {0.0, 0.0, -1.0});
    ExpectVector(Cross({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}), {-3.0, 6.0, -3.0});
    EXPECT_DOUBLE_EQ(Length({2.0, 3.0, 6.0}), 7.0);
}

// With (b - a) = (0, -2, 0) and (c - a) = (2, 0, 0), the cross product is (0, 0, 4), which
// normalizes to (0, 0, 1).
TEST(Vector3DTest, FaceNormalOfTheScreenCornersZeroThreeOnePointsAtTheViewer) {
    // Corners 0, 3 and 1 of the screen rectangle, as the facing test passes them.
    ExpectVector(FaceNormal({-1.0, 1.0, 0.0}, {-1.0, -1.0, 0.0}, {1.0, 1.0, 0.0}), {0.0, 0.0, 1.0});
    // Swapping two points turns the normal round.
    ExpectVector(FaceNormal({-1.0, 1.0, 0.0}, {1.0, 1.0, 0.0}, {-1.0, -1.0, 0.0}),
                 {0.0, 0.0, -1.0});
    // Collinear points have no normal.
    ExpectVector(FaceNormal({0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}), {0.0, 0.0, 0.0});
}

} // namespace
} // namespace veltrane
