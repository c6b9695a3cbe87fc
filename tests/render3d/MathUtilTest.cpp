#include "render3d/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace veltrane {
namespace {

struct SnapCase {
    double in;
    double out;
};

TEST(SnapToIntegerTest, SnapsOnlyWithinEpsilonOfAWholeNumber) {
    const double eps = double(1e-5f);
    const SnapCase cases[] = {
        {2.999995, 3.0},          // just below the next integer
        {3.000004, 3.0},          // just above an integer
        {3.0, 3.0},               //
        {0.000004, 0.0},          // just above zero
        {eps, 0.0},               // x - eps is exactly 0
        {1e-5, 1e-5},             // the double 1e-5 lies a hair above the float epsilon
        {-0.000004, 0.0},         // a hair below zero
        {-1e-5, -1e-5},           // further than eps below zero
        {2.5, 2.5},               //
        {4.99999, 4.99999},       // 4.99999 + eps is still below 5
        {-2.9999999, -2.9999999}, // negatives never snap to a nonzero integer
        {-3.000004, -3.000004},   //
        {0.0, 0.0},               //
        {1023.999999, 1024.0},    //
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(SnapToInteger(c.in), c.out) << "x = " << c.in;
    }
}

TEST(SnapToIntegerTest, NaNAndValuesBeyondTheIntegerRangeComeBackUnchanged) {
    EXPECT_TRUE(std::isnan(SnapToInteger(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(SnapToInteger(1e10), 1e10);
    EXPECT_EQ(SnapToInteger(3e9 + 0.5), 3e9 + 0.5);
    EXPECT_EQ(SnapToInteger(-1e10), -1e10);
    EXPECT_EQ(SnapToInteger(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

TEST(TruncateToInt32Test, TruncatesTowardsZeroAndMarksOutOfRange) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(TruncateToInt32(-2147483648.9), kMin);
    EXPECT_EQ(TruncateToInt32(2147483648.0), kMin);
    EXPECT_EQ(TruncateToInt32(-2147483649.0), kMin);
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::quiet_NaN()), kMin);
}

struct EaseCase {
    double t, power, edge;
    double expected;
};

TEST(EaseInOutTest, FollowsTheCurveAndItsSpecialCases) {
    const EaseCase cases[] = {
        // f = 0.5 on the rising side: 0.5 * 0.25 * 0.5 + 0.25 * 0.5.
        {0.25, 2.0, 0.5, 0.1875},
        // f = 0.5 on the falling side: (0.5 * sqrt(0.5) + 0.5) * 0.5 + 0.75 * 0.5.
        {0.75, 2.0, 0.5, 0.8017766952966369},
        // f = 0.02: 0.5 * 0.0004 * 0.98 + 0.01 * 0.02.
        {0.01, 2.0, 0.5, 0.000396},
        {2.0, 1.5, 0.5, 1.0},  // clamped
        {-1.0, 1.5, 0.5, 0.0}, // clamped
        {1.7, 1.5, 0.0, 1.7},  // no edge: t itself, unclamped
        {1.7, 1.5, -0.2, 1.7}, //
        {1.7, 1.0, 0.3, 1.7},  // power 1: t itself, unclamped
        {-1.0, 1.0, 0.5, -1.0},
        {0.5, 1.5, 0.5, 0.5},     // t = edge = 0.5 belongs to the rising side, f = 1
        {0.25, 2.0, 0.9, 0.1875}, // edge lowered to 0.5
        {0.0, 2.0, 0.5, 0.0},
        // The identity between edge and 1 - edge (the box fold's constants).
        {0.5, double(1.8f), double(0.4f), 0.5},
        {0.45, double(1.8f), double(0.4f), 0.45},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseInOut(c.t, c.power, c.edge), c.expected, 1e-15)
            << "t = " << c.t << " power = " << c.power << " edge = " << c.edge;
    }
}

TEST(EaseInOutTest, PassesThroughTheEdgePointsAndOne) {
    const double edge = double(0.4f);
    const double power = double(1.8f);
    EXPECT_NEAR(EaseInOut(edge, power, edge), edge, 1e-15);
    EXPECT_NEAR(EaseInOut(1.0 - edge, power, edge), 1.0 - edge, 1e-15);
    EXPECT_NEAR(EaseInOut(1.0, power, edge), 1.0, 1e-15);
}

TEST(EaseInOutTest, PowerIsRaisedToOneHundredthAtLeast) {
    // The curve must not depend on how far below 0.01 the power lies.
    EXPECT_EQ(EaseInOut(0.25, 0.001, 0.5), EaseInOut(0.25, 0.01, 0.5));
    EXPECT_EQ(EaseInOut(0.25, -3.0, 0.5), EaseInOut(0.25, 0.01, 0.5));
    // 0.5 * 0.5^0.01 * 0.5 + 0.125, with 0.5^0.01 = exp(-0.01 ln 2).
    EXPECT_NEAR(EaseInOut(0.25, 0.01, 0.5), 0.25 * std::exp(-0.01 * std::log(2.0)) + 0.125, 1e-15);
    EXPECT_NE(EaseInOut(0.25, 0.02, 0.5), EaseInOut(0.25, 0.01, 0.5));
}

} // namespace
} // namespace veltrane
