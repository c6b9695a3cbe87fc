/*
 * Tests LinearLight, called through Light3D as the renderer calls it, over a table of direction,
 * ambient, normal and sidedness. The tests show that the point passed to Intensity never changes
 * the result.
 */
#include "render3d/LinearLight.h"

#include <gtest/gtest.h>

#include <limits>

namespace veltrane {
namespace {

struct LightCase {
    const char* name;
    Vector3D direction;
    double ambient;
    Vector3D normal;
    bool twoSided;
    double expected;
};

TEST(LinearLightTest, IntensityIsAmbientPlusTheClampedLightTerm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector3D in{0.0, 0.0, -1.0};
    // The expected values follow ambient + (1 - ambient) × the light term, with the term clamped
    // to 0..1. For "slanted", 0.5 + 0.5 × 0.8 = 0.9; the length-2 direction gives a term of 1.6,
    // which clamps to 1. A NaN normal leaves only the ambient.
    const LightCase cases[] = {
        {"facing the viewer", in, 0.3, {0, 0, 1}, false, 1.0},
        {"facing the viewer, no ambient", in, 0.0, {0, 0, 1}, false, 1.0},
        {"turned away, one-sided", in, 0.2, {0, 0, -1}, false, 0.2},
        {"turned away, two-sided", in, 0.2, {0, 0, -1}, true, 1.0},
        {"slanted", in, 0.5, {0.6, 0, 0.8}, false, 0.9},
        {"slanted away, two-sided", in, 0.5, {0, 0.8, -0.6}, true, 0.8},
        {"edge-on", in, 0.25, {1, 0, 0}, true, 0.25},
        {"long direction capped", {0, 0, -2}, 0.5, {0.6, 0, 0.8}, false, 1.0},
        {"NaN normal", in, 0.25, {nan, nan, nan}, false, 0.25},
        {"NaN normal, two-sided", in, 0.25, {nan, 0, 0}, true, 0.25},
    };
    for (const LightCase& c : cases) {
        LinearLight light;
        light.direction = c.direction;
        light.ambient = c.ambient;
        const Light3D& base = light; // the renderer calls through the base
        EXPECT_DOUBLE_EQ(base.Intensity(c.normal, {5.0, 5.0, 5.0}, c.twoSided), c.expected)
            << c.name;
    }
}

TEST(LinearLightTest, ThePointDoesNotMatter) {
    LinearLight light;
    light.direction = {0.0, 0.0, -1.0};
    light.ambient = 0.4;
    const Vector3D normal{0.0, 0.6, 0.8};
    // Two distant points give the same result, so the light depends only on direction and normal.
    EXPECT_EQ(light.Intensity(normal, {0, 0, 0}, false),
              light.Intensity(normal, {-100, 3, 7}, false));
}

} // namespace
} // namespace veltrane
