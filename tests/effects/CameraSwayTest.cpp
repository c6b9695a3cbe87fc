/*
 * Checks the matrix CameraSway builds from progress t, sway amount b and sway point (x, y). Cases
 * with no sway must give the identity, and chosen points are pushed through the matrix and
 * compared with hand-worked positions. In those positions the push back grows with sin(pi t) and
 * b, reaching 10 units at t = 0.5 with b = 1. The turns come from the sway point's offset from the
 * centre (0.5, 0.5).
 */
#include "effects/CameraSway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace veltrane {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(Vector3D actual, Vector3D expected, const char* label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-12) << label;
}

TEST(CameraSwayTest, NoSwayGivesTheIdentity) {
    struct Case {
        double t, b, x, y;
        double tolerance;
    };
    // At t = 1 sin(pi) is not exactly 0, so the identity holds only up to rounding.
    const Case cases[] = {{0.5, 0.0, 1.0, 0.0, 0.0},
                          {0.0, 1.0, 1.0, 0.0, 0.0},
                          {1.0, 1.0, 0.0, 1.0, 1e-14},
                          {0.3, 0.0, 0.2, 0.9, 0.0}};
    // Each case zeroes either b or sin(pi t), whatever the sway point, so every entry must equal
    // the identity's. Only t = 1 gets a tolerance, for rounding.
    for (const Case& c : cases) {
        const Matrix4 m = CameraSway(c.t, c.b, c.x, c.y);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(m.m[r][k], r == k ? 1.0 : 0.0, c.tolerance)
                    << "t " << c.t << " b " << c.b << " at " << r << k;
            }
        }
    }
}

TEST(CameraSwayTest, PointsLandWhereTheSwaySendsThem) {
    // Halfway (s = 1) at full sway the largest angle is a quarter turn; the roll is a
    // tenth of the yaw.
    const double roll = double(0.1f) * kPi / 2;
    struct Case {
        const char* label;
        double t, b, x, y;
        Vector3D point;
        Vector3D expected;
    };
    // Worked push values: t = 1/6 gives sin(pi/6) = 0.5, so z moves by -10 x 0.5 = -5. The
    // half-sway case (b = 0.5) halves both the push and the roll, and its turn is an eighth in the
    // opposite direction to x = 1.
    const Case cases[] = {
        {"centre point pushes only", 0.5, 1.0, 0.5, 0.5, {0.3, -0.2, 0.0}, {0.3, -0.2, -10.0}},
        {"push follows sin(pi t)", 1.0 / 6.0, 1.0, 0.5, 0.5, {0.0, 0.0, 0.0}, {0.0, 0.0, -5.0}},
        {"x = 1 brings the right side towards the eye",
         0.5,
         1.0,
         1.0,
         0.5,
         {1.0, 0.0, 0.0},
         {0.0, -std::sin(roll), std::cos(roll) - 10.0}},
        {"x = 1 rolls the top",
         0.5,
         1.0,
         1.0,
         0.5,
         {0.0, 1.0, 0.0},
         {0.0, std::cos(roll), std::sin(roll) - 10.0}},
        {"y = 1 tips the top away from the eye",
         0.5,
         1.0,
         0.5,
         1.0,
         {0.0, 1.0, 0.0},
         {0.0, 0.0, -11.0}},
        {"x = 0 at half sway turns the right side away by an eighth",
         0.5,
         0.5,
         0.0,
         0.5,
         {1.0, 0.0, 0.0},
         {std::cos(kPi / 4) * std::cos(roll / 2), std::sin(roll / 2),
          -std::sin(kPi / 4) * std::cos(roll / 2) - 5.0}},
    };
    for (const Case& c : cases) {
        const Matrix4 m = CameraSway(c.t, c.b, c.x, c.y);
        Vector3D p = c.point;
        // Apply without the perspective division: the sway is affine.
        const Vector3D moved{m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
                             m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
                             m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
        ExpectNear(moved, c.expected, c.label);
        // The exact checks on the bottom row's first and last entries support applying the matrix
        // above without dividing by w.
        EXPECT_EQ(m.m[3][0], 0.0);
        EXPECT_EQ(m.m[3][3], 1.0);
    }
}

} // namespace
} // namespace veltrane
