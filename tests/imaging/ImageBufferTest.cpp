#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/ImageBuffer.h"
#include "imaging/MemoryAllocator.h"
#include "support/TestHost.h"
#include "veltrane/FrameRecords.h"

namespace veltrane {
namespace {

TEST(ImageBufferTest, BottomUpFramesAreViewedFromTheRowLowestInMemory) {
    std::vector<unsigned char> pixels(2560 * 480);
    unsigned char* topRow = pixels.data() + 2560 * 479; // the host counts this row first
    FrameDesc frame{topRow, 640, 480, -2560, 4, 0, 0, 1};
    ImageBuffer view;
    ASSERT_TRUE(view.WrapFrame(&frame));
    EXPECT_EQ(view.data, pixels.data());
    EXPECT_EQ(view.rowBytes, 2560);
    EXPECT_EQ(view.rowPixels, 640);
    EXPECT_EQ(view.format, 1);
    EXPECT_FALSE(view.owned);
}

TEST(ImageBufferTest, TopDownFramesAreKeptAsGiven) {
    std::vector<unsigned char> pixels(48 * 3);
    ImageBuffer view;
    view.Wrap(pixels.data(), 10, 3, 48, 4, 0);
    EXPECT_EQ(view.data, pixels.data());
    EXPECT_EQ(view.rowBytes, 48);
    EXPECT_EQ(view.rowPixels, 12);
}

struct RowStepCase {
    int width;
    int bytesPerPixel;
    int rowBytes;
};

TEST(ImageBufferTest, DefaultAllocationPadsRowsToWholeThirtyTwoByteUnits) {
    const RowStepCase cases[] = {
        {100, 4, 416}, {1, 1, 32}, {32, 1, 32}, {33, 1, 64}, {7, 3, 32}, {8, 4, 32}, {3, 16, 64},
    };
    for (const RowStepCase& c : cases) {
        ImageBuffer image;
        ASSERT_TRUE(image.Allocate(c.width, 10, c.bytesPerPixel, nullptr, 0)) << c.width;
        EXPECT_EQ(image.rowBytes, c.rowBytes) << c.width << "x" << c.bytesPerPixel;
        EXPECT_EQ(image.rowPixels, c.rowBytes / c.bytesPerPixel);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.data) % 32, 0u);
        EXPECT_TRUE(image.owned);
        // Every byte of every row is writable (the sanitizer build checks the bounds).
        for (int y = 0; y < image.height; ++y) {
            std::fill_n(image.Row(y), c.width * c.bytesPerPixel, 0xAB);
        }
    }
}

TEST(ImageBufferTest, RefusedPixelSizesAndSizesLeaveNoPixels) {
    const int sizes[][3] = {{10, 10, 5}, {10, 10, 0}, {10, 10, -4}, {0, 10, 4}, {10, -1, 4}};
    for (const auto& s : sizes) {
        ImageBuffer image;
        EXPECT_FALSE(image.Allocate(s[0], s[1], s[2], nullptr, 7));
        EXPECT_EQ(image.data, nullptr);
        // The request is remembered even though it failed.
        EXPECT_EQ(image.width, s[0]);
        EXPECT_EQ(image.format, 7);
        image.Free();
    }
}

TEST(ImageBufferTest, PixelsGoBackTheWayTheyCame) {
    test::TestHost host;
    {
        MemoryAllocator allocator(&host);
        ImageBuffer image;
        ASSERT_TRUE(image.Allocate(16, 4, 4, &allocator, 0));
        EXPECT_EQ(host.memory().LiveBlocks(), 1);
        EXPECT_EQ(image.allocator, &allocator);

        // Wrap after Allocate releases the allocated pixels first.
        unsigned char pixel[4] = {};
        image.Wrap(pixel, 1, 1, 4, 4, 0);
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
        EXPECT_FALSE(image.owned);

        // Free on a view releases nothing.
        image.Free();
        EXPECT_EQ(pixel[0], 0);

        // Reallocation releases the previous pixels, and the destructor the last ones.
        ASSERT_TRUE(image.Allocate(8, 8, 4, &allocator, 0));
        ASSERT_TRUE(image.Allocate(9, 9, 4, &allocator, 0));
        EXPECT_EQ(host.memory().LiveBlocks(), 1);
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    EXPECT_EQ(host.memory().BadFrees(), 0);
    EXPECT_EQ(host.memory().References(), 0);
}

} // namespace
} // namespace veltrane

namespace veltrane {
namespace {

ImageBuffer AllocateFor(MemoryAllocator* allocator) {
    ImageBuffer image;
    image.Allocate(8, 8, 4, allocator, 0);
    return image;
}

TEST(ImageBufferTest, MovingAnOwnerHandsItsPixelsOver) {
    test::TestHost host;
    {
        MemoryAllocator allocator(&host);
        ImageBuffer first = AllocateFor(&allocator);
        ImageBuffer second = std::move(first);
        EXPECT_EQ(first.data, nullptr);
        EXPECT_TRUE(second.owned);
        ImageBuffer third;
        third = std::move(second);
        EXPECT_FALSE(second.owned);
        EXPECT_EQ(host.memory().LiveBlocks(), 1);

        // A moved view stays a view of the same pixels.
        unsigned char pixel[4] = {};
        ImageBuffer view;
        view.Wrap(pixel, 1, 1, 4, 4, 0);
        ImageBuffer moved = std::move(view);
        EXPECT_EQ(moved.data, pixel);
        EXPECT_EQ(view.data, pixel);

        // A copy of an owner is a view: the pixels are released once, by the owner.
        ImageBuffer copy = third;
        EXPECT_FALSE(copy.owned);
        EXPECT_EQ(copy.data, third.data);
        copy.Free();
        EXPECT_EQ(host.memory().LiveBlocks(), 1);
        // Assigning over an owner releases what it owned.
        third = view;
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
        EXPECT_EQ(third.data, pixel);
    }
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    EXPECT_EQ(host.memory().BadFrees(), 0);
}

} // namespace
} // namespace veltrane
