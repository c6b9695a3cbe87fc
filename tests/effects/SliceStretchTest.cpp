#include "effects/SliceStretch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrane {
namespace {

TEST(SliceStretchTest, SlicesMoveApartAcrossTheCutMostHalfway) {
    struct Case {
        Vector3D centre;
        double t;
        bool aboutY;
        Vector3D moved; // where the slice's centre goes
    };
    const double third = std::sin(3.141592653589793 / 3.0);
    const Case cases[] = {
        // Slices turning about y lie one above another: they move along y only.
        {{0.4, 0.5, 0.2}, 0.5, true, {0.4, 1.0, 0.2}},
        {{0.4, -0.5, 0.0}, 0.5, true, {0.4, -1.0, 0.0}},
        {{0.4, 0.5, 0.0}, 1.0 / 3.0, true, {0.4, 0.5 + 0.5 * third, 0.0}},
        // The others move along x.
        {{-0.75, 0.3, 0.0}, 0.5, false, {-1.5, 0.3, 0.0}},
        // No move at the ends of the transition, nor for the slice on the centre line.
        {{0.4, 0.5, 0.0}, 0.0, true, {0.4, 0.5, 0.0}},
        {{0.4, 0.5, 0.0}, 1.0, false, {0.4, 0.5, 0.0}},
        {{0.0, 0.5, 0.0}, 0.5, false, {0.0, 0.5, 0.0}},
    };
    for (const Case& c : cases) {
        const Vector3D moved = SliceStretch(c.centre, c.t, c.aboutY).TransformPoint(c.centre);
        EXPECT_NEAR(moved.x, c.moved.x, 1e-12) << c.t << " " << c.aboutY;
        EXPECT_NEAR(moved.y, c.moved.y, 1e-12) << c.t << " " << c.aboutY;
        EXPECT_NEAR(moved.z, c.moved.z, 1e-12) << c.t << " " << c.aboutY;
    }
}

} // namespace
} // namespace veltrane
