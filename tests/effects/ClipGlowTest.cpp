#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "effects/ClipGlow.h"
#include "imaging/ImageOps.h"
#include "imaging/MemoryAllocator.h"
#include "render3d/PRLumbrexEffect.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

class ClipGlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.FillPattern(1);
        b.FillPattern(2);
        viewA.WrapFrame(a.desc());
        viewB.WrapFrame(b.desc());
    }

    test::TestHost host;
    test::TestFrame a{32, 24};
    test::TestFrame b{32, 24};
    ImageBuffer viewA;
    ImageBuffer viewB;
};

TEST_F(ClipGlowTest, NoFogAndNoGlowAllocateNothing) {
    MemoryAllocator allocator(&host);
    ClipGlow glow;
    glow.Apply(viewA, &viewB, 0.5, 0.0f, 0.0f, &allocator);
    EXPECT_EQ(host.memory().Allocations(), 0);
    EXPECT_EQ(glow.First(&viewA), &viewA);
    EXPECT_EQ(glow.Second(&viewB), &viewB);
}

TEST_F(ClipGlowTest, GlowingCopiesLeaveTheClipsUntouched) {
    const test::Picture before = a.ToPicture();
    {
        MemoryAllocator allocator(&host);
        ClipGlow glow;
        glow.Apply(viewA, &viewB, 0.5, 0.5f, 0.8f, &allocator);
        const ImageBuffer* first = glow.First(&viewA);
        ASSERT_NE(first, &viewA);
        ASSERT_NE(glow.Second(&viewB), &viewB);
        EXPECT_EQ(first->width, 32);
        // The tone pass brightens: the copy differs from the clip somewhere.
        int differing = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32 * 4; ++x) {
                differing += first->Row(y)[x] != viewA.Row(y)[x];
            }
        }
        EXPECT_GT(differing, 0);
    }
    EXPECT_EQ(a.ToPicture().bgra, before.bgra);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST_F(ClipGlowTest, ARefusedCopyDropsTheGlowOfBothClips) {
    for (int refuse : {1, 2}) {
        MemoryAllocator allocator(&host);
        host.memory().FailAllocation(refuse);
        ClipGlow glow;
        glow.Apply(viewA, &viewB, 0.5, 0.5f, 0.5f, &allocator);
        EXPECT_EQ(glow.First(&viewA), &viewA) << refuse;
        EXPECT_EQ(glow.Second(&viewB), &viewB) << refuse;
        EXPECT_EQ(host.memory().LiveBlocks(), 0) << refuse;
    }
}

} // namespace
} // namespace veltrane

namespace veltrane {
namespace {

TEST_F(ClipGlowTest, ACopyTheImageOperationsRefuseKeepsThePlainClips) {
    MemoryAllocator allocator(&host);
    viewB.format = 2; // a format the copy does not take
    ClipGlow glow;
    glow.Apply(viewA, &viewB, 0.5, 0.5f, 0.5f, &allocator);
    EXPECT_EQ(glow.First(&viewA), &viewA);
    EXPECT_EQ(glow.Second(&viewB), &viewB);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

// Each clip with the radius its glow must have: height x (fog x s) x 0.2f, with fog x s
// kept in double. The last two rows are frames where ((height x fog) x s) x 0.2f truncates
// one pixel short: 3D Page Turn at 720 x 480 and 3D Comb at height 720.
struct GlowCase {
    int width;
    int height;
    double t;
    float fog;
    float glow;
    int32_t radius;
};
constexpr GlowCase kGlowCases[] = {
    {32, 24, 0.5, 0.5f, 0.8f, 2},
    {32, 24, 0.25, 1.0f, 0.3f, 3},
    {32, 24, 0.9, 0.75f, 0.0f, 1},
    {720, 480, 0.15546917120097087, 0.555f, 0.58f, 25},
    {16, 720, 0.10597991564665786, 0.9986835718154907f, 0.0f, 47},
};

TEST_F(ClipGlowTest, TheGlowFollowsTheTransitionsHalfSine) {
    // The copy must be exactly the clip given the glow with the case's radius, tone
    // glow x s and bloom fog x s, where s = sin(3.1415f x t): a reference glow built from
    // those numbers here.
    for (const GlowCase& c : kGlowCases) {
        test::TestFrame clip(c.width, c.height);
        clip.FillPattern(3);
        ImageBuffer view;
        view.WrapFrame(clip.desc());
        MemoryAllocator allocator(&host);
        ClipGlow glow;
        glow.Apply(view, nullptr, c.t, c.fog, c.glow, &allocator);

        const double s = std::sin(double(3.1415f) * c.t);
        ImageBuffer expected;
        ASSERT_TRUE(expected.Allocate(c.width, c.height, 4, nullptr, 0));
        ASSERT_TRUE(ImageOps().Copy(&view, &expected));
        PRLumbrexEffect reference(c.radius, static_cast<float>(c.glow * s),
                                  static_cast<float>(c.fog * s), nullptr);
        reference.Apply(&expected);

        const ImageBuffer* first = glow.First(&view);
        ASSERT_NE(first, &view) << c.t;
        for (int y = 0; y < c.height; ++y) {
            ASSERT_EQ(std::memcmp(first->Row(y), expected.Row(y), c.width * 4), 0)
                << c.height << " at " << c.t << " row " << y;
        }
    }
}

} // namespace
} // namespace veltrane
