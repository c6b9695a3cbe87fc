/*
 * Checks MemoryAllocator against a test::TestHost whose memory counters show which path served
 * each request. An allocator built on a host holds one reference to the host's memory and sends
 * requests there. Without host memory, or with a null allocator behind AllocatorRef, requests take
 * the default path.
 */
#include <gtest/gtest.h>

#include "imaging/MemoryAllocator.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

TEST(MemoryAllocatorTest, TakesAndReturnsOneReferenceToTheHostMemory) {
    test::TestHost host;
    {
        // The constructor takes the reference and the destructor at the end of this block drops
        // it, which the count of 0 afterwards checks.
        MemoryAllocator allocator(&host);
        EXPECT_NE(allocator.hostMemory, nullptr);
        EXPECT_EQ(host.memory().References(), 1);
    }
    EXPECT_EQ(host.memory().References(), 0);
}

TEST(MemoryAllocatorTest, AHostWithoutMemoryIsServedByTheDefaultPath) {
    test::TestHost host(/*offerMemory=*/false);
    MemoryAllocator allocator(&host);
    EXPECT_EQ(allocator.hostMemory, nullptr);
    void* data = nullptr;
    int rowBytes = 0;
    // 100 four-byte pixels need 400 bytes, but the reported stride is 416, so callers must step
    // rows by rowBytes.
    ASSERT_TRUE(allocator.AllocateImage(&data, 100, 2, 4, &rowBytes));
    EXPECT_EQ(rowBytes, 416);
    AllocatorRef(&allocator).FreeImage(data);
    // The host offered no memory, so the image came from the default path and the host saw no
    // allocation.
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST(MemoryAllocatorTest, RefusedArgumentsWriteNothing) {
    MemoryAllocator allocator;
    // An address never handed out, so any write to the out-pointer shows.
    void* const sentinel = reinterpret_cast<void*>(0x5);
    void* out = sentinel;
    int rowBytes = -3;
    // Each call breaks one argument: no out-pointer, zero width, height or pixel size, or no
    // rowBytes.
    EXPECT_FALSE(allocator.AllocateImage(nullptr, 4, 4, 4, &rowBytes));
    EXPECT_FALSE(allocator.AllocateImage(&out, 0, 4, 4, &rowBytes));
    EXPECT_FALSE(allocator.AllocateImage(&out, 4, 0, 4, &rowBytes));
    EXPECT_FALSE(allocator.AllocateImage(&out, 4, 4, 0, &rowBytes));
    EXPECT_FALSE(allocator.AllocateImage(&out, 4, 4, 4, nullptr));
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(rowBytes, -3);

    EXPECT_FALSE(allocator.AllocateBytes(&out, 0));
    EXPECT_EQ(out, sentinel);
    EXPECT_FALSE(allocator.AllocateBytes(nullptr, 16));

    // A pixel size the default allocators do not offer: the out-pointer is cleared.
    EXPECT_FALSE(allocator.AllocateImage(&out, 4, 4, 5, &rowBytes));
    EXPECT_EQ(out, nullptr);
}

TEST(MemoryAllocatorTest, AHostRefusalIsNotRetriedOnTheDefaultPath) {
    test::TestHost host;
    MemoryAllocator allocator(&host);
    // The test host refuses its next allocation, and the allocator must report that failure rather
    // than fall back.
    host.memory().FailAllocation(1);
    void* data = reinterpret_cast<void*>(0x5);
    int rowBytes = 0;
    EXPECT_FALSE(allocator.AllocateImage(&data, 8, 8, 4, &rowBytes));
    EXPECT_EQ(data, nullptr);
    host.memory().FailAllocation(1);
    void* block = nullptr;
    EXPECT_FALSE(allocator.AllocateBytes(&block, 64));
    // One refusal per call, and nothing left allocated on the host.
    EXPECT_EQ(host.memory().Refusals(), 2);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
}

TEST(MemoryAllocatorTest, BlocksAreReleasedThroughThePathTheyCameFrom) {
    test::TestHost host;
    MemoryAllocator hostAllocator(&host);
    void* hostBlock = nullptr;
    void* hostImage = nullptr;
    int rowBytes = 0;
    ASSERT_TRUE(AllocatorRef(&hostAllocator).AllocateBytes(&hostBlock, 100));
    ASSERT_TRUE(AllocatorRef(&hostAllocator).AllocateImage(&hostImage, 3, 3, 4, &rowBytes));
    EXPECT_EQ(host.memory().LiveBlocks(), 2);

    // The default path: heap bytes and our aligned images, released without the host.
    void* heapBlock = nullptr;
    void* defaultImage = nullptr;
    ASSERT_TRUE(AllocatorRef(nullptr).AllocateBytes(&heapBlock, 100));
    ASSERT_TRUE(AllocatorRef(nullptr).AllocateImage(&defaultImage, 3, 3, 16, &rowBytes));
    // Three 16-byte pixels are 48 bytes, padded to 64.
    EXPECT_EQ(rowBytes, 64);
    AllocatorRef(nullptr).FreeBytes(heapBlock);
    AllocatorRef(nullptr).FreeImage(defaultImage);
    // Default-path allocations and releases never touch the host's count.
    EXPECT_EQ(host.memory().LiveBlocks(), 2);

    AllocatorRef(&hostAllocator).FreeBytes(hostBlock);
    AllocatorRef(&hostAllocator).FreeImage(hostImage);
    // Releases ignore null pointers on both paths.
    AllocatorRef(&hostAllocator).FreeImage(nullptr);
    AllocatorRef(&hostAllocator).FreeBytes(nullptr);
    AllocatorRef(nullptr).FreeImage(nullptr);
    EXPECT_EQ(host.memory().LiveBlocks(), 0);
    // No release reached the host with a block it did not hand out.
    EXPECT_EQ(host.memory().BadFrees(), 0);
}

} // namespace
} // namespace veltrane
