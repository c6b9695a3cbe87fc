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

TEST_F(ClipGlowTest, TheGlowFollowsTheTransitionsHalfSine) {
    // The copy must be exactly the clip given the glow with radius
    // trunc(height x fog x s x 0.2f), tone glow x s and bloom fog x s, where
    // s = sin(3.1415f x t): a reference glow built from those numbers here.
    struct Case {
        double t;
        float fog;
        float glow;
    };
    const Case cases[] = {{0.5, 0.5f, 0.8f}, {0.25, 1.0f, 0.3f}, {0.9, 0.75f, 0.0f}};
    for (const Case& c : cases) {
        MemoryAllocator allocator(&host);
        ClipGlow glow;
        glow.Apply(viewA, nullptr, c.t, c.fog, c.glow, &allocator);

        const double s = std::sin(double(3.1415f) * c.t);
        ImageBuffer expected;
        ASSERT_TRUE(expected.Allocate(32, 24, 4, nullptr, 0));
        ASSERT_TRUE(ImageOps().Copy(&viewA, &expected));
        PRLumbrexEffect reference(static_cast<int32_t>(24 * double(c.fog) * s * double(0.2f)),
                                  static_cast<float>(c.glow * s), static_cast<float>(c.fog * s),
                                  nullptr);
        reference.Apply(&expected);

        const ImageBuffer* first = glow.First(&viewA);
        ASSERT_NE(first, &viewA) << c.t;
        for (int y = 0; y < 24; ++y) {
            ASSERT_EQ(std::memcmp(first->Row(y), expected.Row(y), 32 * 4), 0)
                << c.t << " row " << y;
        }
    }
}

} // namespace
} // namespace veltrane
