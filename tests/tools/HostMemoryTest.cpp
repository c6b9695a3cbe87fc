/*
 * Tests for HostMemory, the allocator given to effects, and for RenderHost, which serves parameter
 * values and offers that allocator through QueryInterface. Allocations are checked for alignment,
 * row padding and refusal of impossible sizes. LiveBlocks checks that blocks balance under
 * concurrent use, and References checks the counts that queries add and Release removes. Each test
 * builds its own objects on the stack, so every count starts at zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

#include "HostMemory.h"
#include "RenderHost.h"

namespace veltrane::host {
namespace {

// True when the address is a multiple of HostMemory::kAlignment; used for both image and byte
// blocks.
bool Aligned(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % HostMemory::kAlignment == 0;
}

TEST(HostMemoryTest, ImagesAreAlignedWithRowsRoundedUp) {
    HostMemory memory;
    struct Case {
        int width, height, bytesPerPixel, rowBytes;
    };
    // Rows are padded to the next multiple of 32 bytes: 100 pixels of 4 bytes is 400, padded to
    // 416; 33 pixels of 16 is 528, padded to 544; even a 3-byte row takes 32.
    const Case cases[] = {
        {100, 10, 4, 416}, {1, 1, 4, 32}, {8, 3, 4, 32}, {3, 7, 1, 32}, {33, 2, 16, 544}};
    for (const Case& c : cases) {
        // A non-null sentinel shows that the call wrote the pointer rather than leaving it alone.
        void* data = reinterpret_cast<void*>(1);
        int rowBytes = 0;
        ASSERT_EQ(memory.AllocateImage(&data, c.width, c.height, c.bytesPerPixel, &rowBytes), S_OK);
        EXPECT_TRUE(Aligned(data));
        EXPECT_EQ(rowBytes, c.rowBytes);
        // Every byte of the last row is ours to write.
        static_cast<uint8_t*>(data)[c.rowBytes * c.height - 1] = 1;
        EXPECT_EQ(memory.LiveBlocks(), 1);
        memory.FreeImage(data);
        EXPECT_EQ(memory.LiveBlocks(), 0);
    }
}

TEST(HostMemoryTest, RefusesWhatCannotBeAllocated) {
    HostMemory memory;
    int rowBytes = 0;
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(memory.AllocateImage(nullptr, 4, 4, 4, &rowBytes), E_FAIL);
    // Zero and negative sizes are refused, as are sizes whose product cannot be counted: INT_MAX
    // pixels of 4 bytes overflow an int, and 65536 by 65536 by 4 is 2^34 bytes.
    const int bad[][3] = {{0, 4, 4},  {4, 0, 4},       {4, 4, 0},
                          {-1, 4, 4}, {INT_MAX, 1, 4}, {65536, 65536, 4}};
    for (const auto& b : bad) {
        data = reinterpret_cast<void*>(1);
        EXPECT_EQ(memory.AllocateImage(&data, b[0], b[1], b[2], &rowBytes), E_FAIL);
        EXPECT_EQ(data, nullptr);
    }
    EXPECT_EQ(memory.AllocateImage(&data, 4, 4, 4, nullptr), E_FAIL);
    EXPECT_EQ(memory.AllocateBytes(nullptr, 16), E_FAIL);
    void* block = reinterpret_cast<void*>(1);
    EXPECT_EQ(memory.AllocateBytes(&block, 0), E_FAIL);
    EXPECT_EQ(block, nullptr);
    // Freeing null succeeds and frees nothing, so the live count stays at zero.
    EXPECT_EQ(memory.FreeImage(nullptr), S_OK);
    EXPECT_EQ(memory.FreeBytes(nullptr), S_OK);
    EXPECT_EQ(memory.LiveBlocks(), 0);
}

TEST(HostMemoryTest, ServesManyThreadsAtOnce) {
    HostMemory memory;
    std::vector<std::thread> threads;
    // Eight threads each allocate and free 500 byte blocks of 1 to 300 bytes and 500 small images;
    // the final count of zero shows that no block was lost or counted twice.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&memory, t] {
            for (int i = 0; i < 500; ++i) {
                void* block = nullptr;
                memory.AllocateBytes(&block, static_cast<unsigned>(1 + (i * 7 + t) % 300));
                ASSERT_NE(block, nullptr);
                ASSERT_TRUE(Aligned(block));
                void* image = nullptr;
                int rowBytes = 0;
                memory.AllocateImage(&image, 1 + i % 50, 1 + t, 4, &rowBytes);
                ASSERT_NE(image, nullptr);
                memory.FreeBytes(block);
                memory.FreeImage(image);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(memory.LiveBlocks(), 0);
}

TEST(HostMemoryTest, QueriesFollowTheCountingRules) {
    HostMemory memory;
    void* out = reinterpret_cast<void*>(1);
    // A null output is refused before the identifier is checked; an unknown interface clears the
    // output and returns E_NOINTERFACE.
    EXPECT_EQ(memory.QueryInterface(IID_IHostMemory, nullptr), E_FAIL);
    EXPECT_EQ(memory.QueryInterface(IID_IVideoEffect, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(memory.QueryInterface(IID_IHostMemory, &out), S_OK);
    EXPECT_EQ(out, static_cast<IHostMemory*>(&memory));
    EXPECT_EQ(memory.References(), 1);
    static_cast<IHostMemory*>(out)->Release();
    EXPECT_EQ(memory.References(), 0);
}

TEST(RenderHostTest, ServesParametersByIndex) {
    ParamValue a{};
    a.number = 0.25f;
    ParamValue b{};
    b.point = {0.5f, 0.75f};
    RenderHost host({a, b}, nullptr);

    ParamValue out{};
    EXPECT_EQ(host.GetParam(1, &out, ParamType::Point), S_OK);
    EXPECT_EQ(out.point.x, 0.5f);
    EXPECT_EQ(out.point.y, 0.75f);
    EXPECT_EQ(host.GetParam(0, &out, ParamType::Float), S_OK);
    EXPECT_EQ(out.words[0], a.words[0]);
    EXPECT_EQ(out.words[1], a.words[1]);
    // Past-the-end, negative and INT_MAX indices fail and zero both words of the output, which is
    // first filled with ones so that the write can be seen.
    for (int index : {2, -1, INT_MAX}) {
        out.words[0] = out.words[1] = 0xFFFFFFFFu;
        EXPECT_EQ(host.GetParam(index, &out, ParamType::Float), E_FAIL);
        EXPECT_EQ(out.words[0], 0u);
        EXPECT_EQ(out.words[1], 0u);
    }
    EXPECT_EQ(host.GetParam(0, nullptr, ParamType::Float), E_FAIL);
}

TEST(RenderHostTest, OffersHostMemoryWhenItHasSome) {
    HostMemory memory;
    RenderHost host({}, &memory);
    void* out = nullptr;
    ASSERT_EQ(host.QueryInterface(IID_IHostMemory, &out), S_OK);
    EXPECT_EQ(out, static_cast<IHostMemory*>(&memory));
    EXPECT_EQ(memory.References(), 1);
    static_cast<IHostMemory*>(out)->Release();
    EXPECT_EQ(memory.References(), 0);

    // IUnknown answers with the IRenderHost view of the host; the Release balances the reference
    // that query added.
    ASSERT_EQ(host.QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IRenderHost*>(&host));
    host.Release();
    EXPECT_EQ(host.QueryInterface(IID_IEffectLibrary, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host.QueryInterface(IID_IHostMemory, nullptr), E_FAIL);

    // A host built without memory does not offer IHostMemory, and it still clears the output.
    RenderHost without({}, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(without.QueryInterface(IID_IHostMemory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

} // namespace
} // namespace veltrane::host
