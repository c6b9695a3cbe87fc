#include "effects/GlowSize.h"

#include <gtest/gtest.h>

#include "render3d/MathUtil.h"

namespace veltrane {
namespace {

// Each row is a frame where ((height x fog) x s) x 0.2f lands a hair below the whole
// radius and truncates one pixel short; height x (fog x s) x 0.2f does not.
TEST(GlowSize, TheBloomRadiusKeepsFogTimesStrengthInDouble) {
    struct Case {
        const char* frame;
        int32_t height;
        float fog;
        double t;
        int32_t radius;
    };
    const Case cases[] = {
        {"3D Page Turn at 720x480", 480, 0.555f, 0.15546917120097087, 25},
        {"3D Comb at height 720", 720, 0.9986835718154907f, 0.10597991564665786, 47},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToInt32(BloomRadius(c.height, c.fog, GlowSwell(c.t))), c.radius)
            << c.frame;
    }
}

TEST(GlowSize, TheSwellIsZeroAtTheStartButNotQuiteAtTheEnd) {
    EXPECT_EQ(GlowSwell(0.0), 0.0);
    EXPECT_NEAR(GlowSwell(0.5), 1.0, 1e-8);
    // 3.1415f lies below pi: the last frames still glow a little.
    EXPECT_GT(GlowSwell(1.0), 9e-5);
    EXPECT_LT(GlowSwell(1.0), 1e-4);
}

} // namespace
} // namespace veltrane
