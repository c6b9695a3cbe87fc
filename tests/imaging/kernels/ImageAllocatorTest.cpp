#ifndef _WIN32
#include <dlfcn.h>
#include <malloc.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "imaging/kernels/ImageAllocator.h"
#include "veltrane/Veltrane.h"

namespace veltrane::ipp {
namespace {

constexpr size_t kKiB = size_t{1} << 10;
constexpr size_t kMiB = size_t{1} << 20;

// A one-byte-per-pixel image of `bytes` bytes: 1024-pixel rows need no padding, so the
// block holds exactly the bytes asked for (a multiple of 1 KiB).
struct Image {
    explicit Image(size_t bytes) : height(static_cast<int>(bytes / kKiB)) {
        pixels = ippiMalloc_8u_C1(1024, height, &rowBytes);
    }
    ~Image() { ippiFree(pixels); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int height;
    int rowBytes = 0;
    unsigned char* pixels;
};

bool Aligned(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % kImageAlignment == 0;
}

// Every test starts and ends with an empty cache, whatever ran before it.
class ImageAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseCachedBlocks(); }
    void TearDown() override {
        ReleaseCachedBlocks();
        EXPECT_EQ(CachedBlockCount(), 0u);
        EXPECT_EQ(CachedBytes(), 0u);
    }
};

TEST_F(ImageAllocatorTest, AFreedLargeBlockServesTheSameRequestAgain) {
    int rowBytes = 0;
    unsigned char* first = ippiMalloc_8u_C4(1920, 1080, &rowBytes);
    ASSERT_NE(first, nullptr);
    first[0] = 0x5A;
    ippiFree(first);
    EXPECT_EQ(CachedBlockCount(), 1u);
    EXPECT_EQ(CachedBytes(), size_t{7680} * 1080);

    rowBytes = 0;
    unsigned char* second = ippiMalloc_8u_C4(1920, 1080, &rowBytes);
    EXPECT_EQ(second, first);
    EXPECT_EQ(rowBytes, 7680);
    EXPECT_EQ(CachedBlockCount(), 0u);
    EXPECT_EQ(CachedBytes(), 0u);
    // The pixels are not cleared, whether the block is fresh or reused.
    EXPECT_EQ(second[0], 0x5A);
    ippiFree(second);
}

// A cached block of one size offered to a request of another: taken only when it holds
// the request and is at most a quarter larger. Either way the answer is aligned and has
// the request's row step.
TEST_F(ImageAllocatorTest, ACachedBlockServesARequestItFitsWithinAQuarter) {
    struct Case {
        size_t cached;
        size_t requested;
        bool reused;
    } const cases[] = {
        {1024 * kKiB, 1024 * kKiB, true},
        {1280 * kKiB, 1024 * kKiB, true},  // exactly a quarter larger
        {1281 * kKiB, 1024 * kKiB, false}, // more than a quarter larger
        {1023 * kKiB, 1024 * kKiB, false}, // too small
        {kCacheMinBytes * 5 / 4, kCacheMinBytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cached << " for " << c.requested);
        ReleaseCachedBlocks();                 // the previous case's request
        void* cached = Image(c.cached).pixels; // freed at once, into the cache
        ASSERT_EQ(CachedBlockCount(), 1u);

        const Image request(c.requested);
        ASSERT_NE(request.pixels, nullptr);
        EXPECT_TRUE(Aligned(request.pixels));
        EXPECT_EQ(request.rowBytes, 1024);
        EXPECT_EQ(request.pixels == cached, c.reused);
        EXPECT_EQ(CachedBlockCount(), c.reused ? 0u : 1u);
    }
}

// The byte count decides, not the pixel type: a 16-byte-pixel request takes a block freed
// by a one-byte-pixel image of the same size, with its own row step.
TEST_F(ImageAllocatorTest, BlocksAreSharedAcrossPixelSizes) {
    void* cached = Image(512 * kKiB).pixels;
    int rowBytes = 0;
    void* wide = ippiMalloc_32s_C4(64, 512, &rowBytes);
    EXPECT_EQ(wide, cached);
    EXPECT_EQ(rowBytes, 1024);
    ippiFree(wide);

    // Three-byte pixels with a padded row: 100 x 3 = 300 bytes, stepped at 320.
    cached = Image(320 * kKiB).pixels;
    unsigned char* padded = ippiMalloc_8u_C3(100, 1024, &rowBytes);
    EXPECT_EQ(padded, cached);
    EXPECT_EQ(rowBytes, 320);
    ippiFree(padded);
}

TEST_F(ImageAllocatorTest, TheSmallestFittingBlockIsHandedOut) {
    void* exact = nullptr;
    void* closer = nullptr;
    {
        const Image larger(1200 * kKiB);
        const Image a(1024 * kKiB);
        const Image b(1100 * kKiB);
        exact = a.pixels;
        closer = b.pixels;
    }
    ASSERT_EQ(CachedBlockCount(), 3u);
    const Image request(1024 * kKiB);
    EXPECT_EQ(request.pixels, exact);
    const Image next(1024 * kKiB);
    EXPECT_EQ(next.pixels, closer); // 1100 KiB wastes less than 1200 KiB
    EXPECT_EQ(CachedBlockCount(), 1u);
}

TEST_F(ImageAllocatorTest, BlocksUnderTheThresholdGoStraightBackToTheHeap) {
    struct Case {
        size_t bytes;
        bool cached;
    } const cases[] = {
        {kCacheMinBytes - kKiB, false},
        {kCacheMinBytes, true},
        {4 * kKiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        { const Image image(c.bytes); }
        EXPECT_EQ(CachedBlockCount(), c.cached ? 1u : 0u);
        EXPECT_EQ(CachedBytes(), c.cached ? c.bytes : 0u);
        ReleaseCachedBlocks();
    }
    // Small images with padded rows: never cached.
    int rowBytes = 0;
    void* tiny = ippiMalloc_32s_C4(3, 3, &rowBytes);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(rowBytes, 64);
    ippiFree(tiny);
    EXPECT_EQ(CachedBlockCount(), 0u);
}

// More blocks than the cache holds: the newest kCacheMaxBlocks stay, the oldest go.
TEST_F(ImageAllocatorTest, TheCacheKeepsTheNewestBlocksUpToItsCount) {
    std::vector<unsigned char*> blocks;
    std::vector<size_t> sizes;
    for (size_t i = 0; i < kCacheMaxBlocks + 3; ++i) {
        sizes.push_back(kCacheMinBytes + i * 64 * kKiB); // each size tells the block apart
        int rowBytes = 0;
        blocks.push_back(ippiMalloc_8u_C1(1024, static_cast<int>(sizes.back() / kKiB), &rowBytes));
        ASSERT_NE(blocks.back(), nullptr);
    }
    size_t newest = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        ippiFree(blocks[i]);
        if (i + kCacheMaxBlocks >= blocks.size()) {
            newest += sizes[i];
        }
        EXPECT_LE(CachedBlockCount(), kCacheMaxBlocks);
    }
    EXPECT_EQ(CachedBlockCount(), kCacheMaxBlocks);
    EXPECT_EQ(CachedBytes(), newest);
}

// Large blocks: the byte bound drops the oldest, and a block larger than the whole bound
// is never kept. The pages are never touched, so this costs address space only.
TEST_F(ImageAllocatorTest, TheCacheKeepsWithinItsByteBound) {
    const size_t third = (kCacheMaxBytes / 3 / kMiB + 1) * kMiB; // three exceed the bound
    const size_t sizes[] = {third, third + kMiB, third + 2 * kMiB};
    std::vector<unsigned char*> blocks;
    for (size_t bytes : sizes) {
        int rowBytes = 0;
        blocks.push_back(ippiMalloc_8u_C1(1024, static_cast<int>(bytes / kKiB), &rowBytes));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (unsigned char* block : blocks) {
        ippiFree(block);
        EXPECT_LE(CachedBytes(), kCacheMaxBytes);
    }
    EXPECT_EQ(CachedBlockCount(), 2u);
    EXPECT_EQ(CachedBytes(), sizes[1] + sizes[2]);

    { const Image huge(kCacheMaxBytes + kMiB); }
    EXPECT_EQ(CachedBlockCount(), 2u);
    EXPECT_EQ(CachedBytes(), sizes[1] + sizes[2]);
}

TEST_F(ImageAllocatorTest, TwoLiveBlocksNeverShareMemory) {
    const size_t bytes = 2 * kMiB;
    void* recycled = Image(bytes).pixels;
    const Image first(bytes);
    const Image second(bytes);
    ASSERT_EQ(first.pixels, recycled);
    ASSERT_NE(second.pixels, nullptr);
    const bool apart =
        first.pixels + bytes <= second.pixels || second.pixels + bytes <= first.pixels;
    EXPECT_TRUE(apart);
}

// Effects render on several threads at once. Each thread keeps two images alive at a
// time, of sizes that make cached blocks change hands across threads, and marks every
// page of each with its own tag; a shared record of live ranges catches two live images
// that overlap, and the tags catch a block written by someone else while in use.
TEST_F(ImageAllocatorTest, ConcurrentAllocationsNeverShareOrLoseBlocks) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    constexpr size_t kPage = 4 * kKiB;
    std::mutex liveMutex;
    std::map<uintptr_t, uintptr_t> live; // start -> end of every live image
    int overlaps = 0;
    int corruptions = 0;

    auto track = [&](const unsigned char* p, size_t bytes, bool add) {
        const auto start = reinterpret_cast<uintptr_t>(p);
        std::lock_guard<std::mutex> lock(liveMutex);
        if (!add) {
            live.erase(start);
            return;
        }
        auto next = live.lower_bound(start);
        if (next != live.end() && next->first < start + bytes) {
            ++overlaps;
        }
        if (next != live.begin() && std::prev(next)->second > start) {
            ++overlaps;
        }
        live[start] = start + bytes;
    };

    auto worker = [&](int id) {
        struct Held {
            unsigned char* pixels = nullptr;
            size_t bytes = 0;
            unsigned char tag = 0;
        } held[2];
        int localCorruptions = 0;
        for (int round = 0; round < kRounds; ++round) {
            Held& slot = held[round % 2];
            if (slot.pixels != nullptr) {
                for (size_t at = 0; at < slot.bytes; at += kPage) {
                    localCorruptions += slot.pixels[at] != slot.tag;
                }
                localCorruptions += slot.pixels[slot.bytes - 1] != slot.tag;
                track(slot.pixels, slot.bytes, false);
                ippiFree(slot.pixels);
            }
            // 256 KiB to 1.25 MiB in 64 KiB steps.
            const int height = 256 + 64 * ((id * 7 + round * 3) % 17);
            int rowBytes = 0;
            slot.pixels = ippiMalloc_8u_C1(1024, height, &rowBytes);
            slot.bytes = size_t{1024} * static_cast<size_t>(height);
            slot.tag = static_cast<unsigned char>(id * 31 + round);
            if (slot.pixels == nullptr || !Aligned(slot.pixels) || rowBytes != 1024) {
                ++localCorruptions;
                slot.pixels = nullptr;
                continue;
            }
            track(slot.pixels, slot.bytes, true);
            for (size_t at = 0; at < slot.bytes; at += kPage) {
                slot.pixels[at] = slot.tag;
            }
            slot.pixels[slot.bytes - 1] = slot.tag;
        }
        for (Held& slot : held) {
            if (slot.pixels != nullptr) {
                track(slot.pixels, slot.bytes, false);
                ippiFree(slot.pixels);
            }
        }
        std::lock_guard<std::mutex> lock(liveMutex);
        corruptions += localCorruptions;
    };

    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id) {
        threads.emplace_back(worker, id);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(corruptions, 0);
    EXPECT_TRUE(live.empty());
    EXPECT_LE(CachedBlockCount(), kCacheMaxBlocks);
    EXPECT_LE(CachedBytes(), kCacheMaxBytes);
}

// Keeping freed blocks must not hide faults from AddressSanitizer: a cached block is
// unaddressable, and so is the slack of a larger block handed to a smaller request.
TEST_F(ImageAllocatorTest, SanitizerStillSeesUseAfterFreeAndOverrunsOfCachedBlocks) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            volatile unsigned char* freed = Image(1024 * kKiB).pixels;
            freed[100] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            { const Image larger(1200 * kKiB); }
            const Image smaller(1024 * kKiB);
            volatile unsigned char* pixels = smaller.pixels;
            pixels[1024 * kKiB] = 1;
        },
        "use-after-poison");
#endif
}

using Allocate = void* (*)(int, int, int*);
void* C1(int w, int h, int* step) {
    return ippiMalloc_8u_C1(w, h, step);
}
void* C2(int w, int h, int* step) {
    return ippiMalloc_8u_C2(w, h, step);
}
void* C3(int w, int h, int* step) {
    return ippiMalloc_8u_C3(w, h, step);
}
void* C4(int w, int h, int* step) {
    return ippiMalloc_8u_C4(w, h, step);
}

TEST_F(ImageAllocatorTest, EmptyNegativeOrOversizedRequestsAnswerNull) {
    const Allocate allocators[] = {C1, C2, C3, C4, ippiMalloc_32s_C4};
    struct Case {
        int width;
        int height;
    } const cases[] = {{0, 4},
                       {4, 0},
                       {-1, 4},
                       {4, -1},
                       {0, 0},
                       {-2147483647 - 1, 1},
                       // a row step beyond the i32 range
                       {2147483647, 1}};
    for (Allocate allocate : allocators) {
        for (const Case& c : cases) {
            int rowBytes = -7;
            EXPECT_EQ(allocate(c.width, c.height, &rowBytes), nullptr)
                << c.width << "x" << c.height;
            EXPECT_EQ(rowBytes, -7);
        }
        EXPECT_EQ(allocate(4, 4, nullptr), nullptr);
    }
    ippiFree(nullptr);
    EXPECT_EQ(CachedBlockCount(), 0u);
}

// Heap counts come from glibc or the sanitizer runtime: the unload test is Linux's.
#ifndef _WIN32

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the heap has handed out and not had back.
size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The plug-in holds its own cache. A host that converts a 1080p video frame through it
// (a 6 MB intermediate image, kept after the processor is gone) and then unloads it gets
// that memory back.
TEST(ImageAllocatorUnloadTest, UnloadingTheModuleGivesItsCachedBlocksBack) {
    std::vector<unsigned char> video(size_t{1920} * 1080 * 2, 128);
    std::vector<unsigned char> bgra(size_t{1920} * 1080 * 4);
    const size_t intermediateBytes = size_t{5760} * 1080;
    const size_t before = HeapBytesInUse();

    void* module = dlopen(VELTRANE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto getLibrary =
        reinterpret_cast<GetEffectsLibraryFn>(dlsym(module, "GetEffectsLibrary"));
    ASSERT_NE(getLibrary, nullptr);
    IEffectLibrary* library = getLibrary();
    ASSERT_NE(library, nullptr);
    IFrameProcessor* processor = library->CreateFrameProcessor();
    ASSERT_NE(processor, nullptr);
    FrameDesc source{video.data(), 1920, 1080, 3840, 2, 0, 0, 0};
    FrameDesc destination{bgra.data(), 1920, 1080, 7680, 4, 0, 0, 0};
    EXPECT_TRUE(processor->Yuv422ToBgra(&source, &destination, 255, 0));
    processor->Release();
    library->Release();
    EXPECT_GE(HeapBytesInUse(), before + intermediateBytes); // kept in the module's cache

    ASSERT_EQ(dlclose(module), 0);
    EXPECT_LT(HeapBytesInUse(), before + intermediateBytes / 8);
}

#endif // _WIN32

} // namespace
} // namespace veltrane::ipp
