#include <gtest/gtest.h>

#include "effects/ClipGlow.h"
#include "imaging/MemoryAllocator.h"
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
