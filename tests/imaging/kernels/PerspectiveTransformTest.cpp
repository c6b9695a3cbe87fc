/*
 * Tests ippiGetPerspectiveTransform, which takes a pixel rectangle and four quad corners and
 * writes 3x3 projective coefficients. Forward applies those coefficients the way the tests expect:
 * the first two rows divided by the third. Corner k of the quad pairs with rectangle corner k in
 * the order top-left, top-right, bottom-right, bottom-left. Corners are the outermost pixels, so
 * the rectangle {0,0,8,5} has corners (0,0), (7,0), (7,4) and (0,4). Failing calls are expected to
 * leave the coefficient array unwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/PerspectiveTransform.h"

namespace veltrane::ipp {
namespace {

// `w` is kept after the division so a test can check that the point lies on the positive side of
// the projection.
struct Mapped {
    double x, y, w;
};

Mapped Forward(const double c[3][3], double u, double v) {
    // Row 2 gives the homogeneous denominator; rows 0 and 1 are divided by it.
    const double w = c[2][0] * u + c[2][1] * v + c[2][2];
    return {(c[0][0] * u + c[0][1] * v + c[0][2]) / w, (c[1][0] * u + c[1][1] * v + c[1][2]) / w,
            w};
}

struct CornerCase {
    const char* name;
    IppiRect rect;
    double quad[4][2];
};

// Includes a reversed winding, a rectangle not at the origin, and corners near 1e9 so that
// precision is tested at large magnitudes.
const CornerCase kCornerCases[] = {
    {"identity", {0, 0, 8, 5}, {{0, 0}, {7, 0}, {7, 4}, {0, 4}}},
    {"scaled and moved", {0, 0, 4, 4}, {{10, 20}, {19, 20}, {19, 29}, {10, 29}}},
    {"trapezoid", {0, 0, 64, 48}, {{10, 5}, {50, 12}, {50, 40}, {10, 47}}},
    {"general perspective", {0, 0, 100, 60}, {{3, 7}, {120, -4}, {98, 77}, {-11, 50}}},
    {"anticlockwise on screen", {0, 0, 30, 20}, {{29, 0}, {0, 0}, {0, 19}, {29, 19}}},
    {"offset rectangle", {5, 9, 11, 7}, {{-2, 1}, {40, 3}, {38, 30}, {0, 28}}},
    {"far corners", {0, 0, 16, 16}, {{-3e9, -2e9}, {4e9, -1e9}, {5e9, 6e9}, {-1e9, 3e9}}},
};

TEST(PerspectiveTransformTest, CornerPixelsLandOnTheQuadCorners) {
    for (const CornerCase& c : kCornerCases) {
        SCOPED_TRACE(c.name);
        double coeffs[3][3];
        ASSERT_EQ(ippiGetPerspectiveTransform(c.rect, c.quad, coeffs), ippStsNoErr);
        const double x0 = c.rect.x, y0 = c.rect.y;
        // The last pixel is origin + size - 1, e.g. width 8 from x 0 gives x1 = 7.
        const double x1 = x0 + c.rect.width - 1, y1 = y0 + c.rect.height - 1;
        const double us[4] = {x0, x1, x1, x0};
        const double vs[4] = {y0, y0, y1, y1};
        for (int k = 0; k < 4; ++k) {
            const Mapped m = Forward(coeffs, us[k], vs[k]);
            // The tolerance grows with the corner's size. For the "far corners" case, corner 0 at
            // (-3e9, -2e9) allows about 5 units, while the identity case allows about 1e-9.
            const double tolerance = 1e-9 * (1 + std::fabs(c.quad[k][0]) + std::fabs(c.quad[k][1]));
            EXPECT_NEAR(m.x, c.quad[k][0], tolerance) << "corner " << k;
            EXPECT_NEAR(m.y, c.quad[k][1], tolerance) << "corner " << k;
            // A positive denominator at every corner, even for the anticlockwise quad, means no
            // corner maps through the point at infinity.
            EXPECT_GT(m.w, 0.0) << "corner " << k;
        }
    }
}

// A projective map sends the rectangle's centre to the meeting point of the quad's
// diagonals; an affine shortcut would send it to the average of the corners instead.
TEST(PerspectiveTransformTest, CentreGoesToTheDiagonalsMeetingPoint) {
    const double quad[4][2] = {{0, 0}, {100, 20}, {100, 80}, {0, 100}};
    double coeffs[3][3];
    // Pixels 0..10 make pixel 5 the centre. The average of the corners would be (50, 50), not
    // (62.5, 50).
    ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 11, 11}, quad, coeffs), ippStsNoErr);
    // Diagonal (0,0)-(100,80) meets (100,20)-(0,100) where 0.8 x = 100 - 0.8 x.
    const Mapped centre = Forward(coeffs, 5, 5);
    EXPECT_NEAR(centre.x, 62.5, 1e-9);
    EXPECT_NEAR(centre.y, 50.0, 1e-9);
}

// EXPECT_EQ rather than EXPECT_NEAR: whole-number maps must come out with no rounding error at
// all.
TEST(PerspectiveTransformTest, WholeNumberScalingIsExact) {
    double coeffs[3][3];
    const double identity[4][2] = {{0, 0}, {6, 0}, {6, 3}, {0, 3}};
    ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 7, 4}, identity, coeffs), ippStsNoErr);
    const double expected[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(coeffs[r][k], expected[r][k]) << r << "," << k;
        }
    }
    // Corners (0,0) to (6,3) go to (4,2) to (16,8), so u maps to 2u + 4 and v maps to 2v + 2, as
    // `expected2` states.
    const double doubled[4][2] = {{4, 2}, {16, 2}, {16, 8}, {4, 8}};
    ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 7, 4}, doubled, coeffs), ippStsNoErr);
    const double expected2[3][3] = {{2, 0, 4}, {0, 2, 2}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(coeffs[r][k], expected2[r][k]) << r << "," << k;
        }
    }
}

TEST(PerspectiveTransformTest, RefusesBadInputAndLeavesCoefficientsAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        IppiRect rect;
        double quad[4][2];
        int status;
    };
    // Width or height of zero or less gives a size error. One pixel in either direction makes two
    // rectangle corners coincide, which gives a rect error. Degenerate, self-crossing, non-convex,
    // non-finite or oversized quads give quad errors; 2e12 is above 2^40, about 1.1e12.
    const Case cases[] = {
        {"zero width", {0, 0, 0, 5}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, ippStsSizeErr},
        {"negative height", {0, 0, 5, -3}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, ippStsSizeErr},
        {"one pixel wide", {0, 0, 1, 5}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, ippStsRectErr},
        {"one pixel high", {0, 0, 5, 1}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, ippStsRectErr},
        {"three corners on a line", {0, 0, 5, 5}, {{0, 0}, {5, 0}, {10, 0}, {0, 9}}, ippStsQuadErr},
        {"edge-on (all on a line)", {0, 0, 5, 5}, {{0, 3}, {4, 3}, {9, 3}, {2, 3}}, ippStsQuadErr},
        {"bow tie", {0, 0, 5, 5}, {{0, 0}, {9, 9}, {9, 0}, {0, 9}}, ippStsQuadErr},
        {"dent", {0, 0, 5, 5}, {{0, 0}, {9, 0}, {3, 3}, {0, 9}}, ippStsQuadErr},
        {"repeated corner", {0, 0, 5, 5}, {{0, 0}, {9, 0}, {9, 0}, {0, 9}}, ippStsQuadErr},
        {"all corners equal", {0, 0, 5, 5}, {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, ippStsQuadErr},
        {"NaN corner", {0, 0, 5, 5}, {{0, 0}, {9, nan}, {9, 9}, {0, 9}}, ippStsQuadErr},
        {"infinite corner", {0, 0, 5, 5}, {{0, 0}, {inf, 0}, {9, 9}, {0, 9}}, ippStsQuadErr},
        {"beyond 2^40", {0, 0, 5, 5}, {{0, 0}, {2e12, 0}, {9, 9}, {0, 9}}, ippStsQuadErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sevens act as a sentinel: any write by a refused call would show up as a changed entry.
        double coeffs[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
        EXPECT_EQ(ippiGetPerspectiveTransform(c.rect, c.quad, coeffs), c.status);
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(coeffs[r][k], 7.0);
            }
        }
    }
    const double quad[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
    double coeffs[3][3];
    // Each null pointer is expected to be refused with a null pointer error.
    EXPECT_EQ(ippiGetPerspectiveTransform({0, 0, 5, 5}, nullptr, coeffs), ippStsNullPtrErr);
    EXPECT_EQ(ippiGetPerspectiveTransform({0, 0, 5, 5}, quad, nullptr), ippStsNullPtrErr);
}

} // namespace
} // namespace veltrane::ipp
