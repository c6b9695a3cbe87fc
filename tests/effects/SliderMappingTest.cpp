/*
 * Checks how raw slider floats become the values the effects use. CountParam spreads a slider's
 * raw value over the integer range lo..hi as lo + raw × (hi − lo), sums it in single precision,
 * then truncates. Values off the slider are clamped to the range. OverlapFromCohesion takes the
 * single-precision square root of its argument.
 */
#include "effects/SliderMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltrane {
namespace {

TEST(SliderMappingTest, CountsTruncateTheSinglePrecisionSum) {
    struct Case {
        float raw;
        int32_t lo, hi;
        int32_t expected;
    };
    const Case cases[] = {
        {0.5f, 1, 30, 15}, // 15.5 truncates, it does not round
        {0.0f, 1, 30, 1},
        {1.0f, 1, 30, 30},
        {0.5f, 1, 20, 10},
        {0.10000001f, 1, 20, 2}, // the louver grid's default columns
        {0.25f, 1, 15, 4},
        {0.5f, 1, 15, 8},
        {0.5f, 1, 40, 20},
        {1.0f, 1, 40, 40},
        // 29 * raw + 1 is 1.9999999962 in double but 2 once kept in single precision.
        {float(1.0 / 29.0), 1, 30, 2},
        {float(9.0 / 29.0), 1, 30, 10},
    };
    for (const Case& c : cases) {
        // Example: 0.25 on 1..15 gives 14 × 0.25 + 1 = 4.5, which truncates to 4.
        EXPECT_EQ(CountParam(c.raw, c.lo, c.hi), c.expected)
            << c.raw << " on " << c.lo << ".." << c.hi;
    }
}

TEST(SliderMappingTest, CountsOutsideTheSliderAreHeldToItsRange) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN is held to lo like any value under 0, and every value over 1, up to infinity, is held to
    // hi.
    const float cases[] = {-0.5f, -inf, std::nanf(""), 1.5f, 1e30f, inf};
    const int32_t expected[] = {1, 1, 1, 30, 30, 30};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CountParam(cases[i], 1, 30), expected[i]) << cases[i];
    }
}

TEST(SliderMappingTest, OverlapIsTheSquareRootInSinglePrecision) {
    EXPECT_EQ(OverlapFromCohesion(0.0f), 0.0);
    EXPECT_EQ(OverlapFromCohesion(1.0f), 1.0);
    EXPECT_EQ(OverlapFromCohesion(0.25f), 0.5);
    EXPECT_EQ(OverlapFromCohesion(0.85f), double(std::sqrt(0.85f)));
    // The float root of 0.85, widened to double, differs from the root taken in double, so this
    // line pins the single-precision path.
    EXPECT_NE(OverlapFromCohesion(0.85f), std::sqrt(double(0.85f))); // not the double root
}

} // namespace
} // namespace veltrane
