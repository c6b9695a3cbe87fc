#include "imaging/kernels/ImageAllocator.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
// No sanitizer headers for this compiler (the Windows cross build): nothing to tell.
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "platform/StaticMutex.h"

namespace veltrane::ipp {
namespace {

#ifdef _WIN32
// The C runtime has no aligned_alloc; its own aligned pair takes the arguments the other
// way round and must be freed by its partner.
void* AlignedAllocate(size_t alignment, size_t bytes) {
    return _aligned_malloc(bytes, alignment);
}
void AlignedFree(void* block) {
    _aligned_free(block);
}
// The cache below must be constant-initialised and never destroyed.
using CacheMutex = platform::StaticMutex;
#else
void* AlignedAllocate(size_t alignment, size_t bytes) {
    return std::aligned_alloc(alignment, bytes);
}
void AlignedFree(void* block) {
    std::free(block);
}
using CacheMutex = std::mutex;
#endif

// Every block starts with one alignment unit that records its capacity, the bytes of
// pixels it holds, so that ippiFree learns the size in O(1) and the pixels after it keep
// their 32-byte alignment.
constexpr size_t kHeaderBytes = kImageAlignment;
static_assert(sizeof(size_t) <= kHeaderBytes);

void* AllocateFromHeap(size_t capacity) {
    // capacity is a whole number of 32-byte rows, so the total is a multiple of the
    // alignment as aligned_alloc requires.
    auto* base =
        static_cast<unsigned char*>(AlignedAllocate(kImageAlignment, capacity + kHeaderBytes));
    if (base == nullptr) {
        return nullptr;
    }
    std::memcpy(base, &capacity, sizeof(capacity));
    return base + kHeaderBytes;
}

size_t CapacityOf(const void* pixels) {
    size_t capacity = 0;
    std::memcpy(&capacity, static_cast<const unsigned char*>(pixels) - kHeaderBytes,
                sizeof(capacity));
    return capacity;
}

void FreeToHeap(void* pixels) {
    AlignedFree(static_cast<unsigned char*>(pixels) - kHeaderBytes);
}

// A block of `capacity` bytes may serve a request of `bytes` when it holds it and wastes
// at most a quarter of the request: scratch sizes of one effect vary a little from face
// to face, and a looser fit would keep large blocks busy for small images.
bool Fits(size_t capacity, size_t bytes) {
    return capacity >= bytes && capacity - bytes <= bytes / 4;
}

struct CachedBlock {
    void* pixels;
    size_t capacity;
};

// Freed large blocks, oldest first, behind one mutex (effects render on several threads).
// The free path only moves entries of a fixed array: nothing in it allocates or throws,
// and blocks go back to the heap outside the lock.
class BlockCache {
public:
    // A cached block that fits a request of `bytes`, or null.
    void* Take(size_t bytes) {
        std::lock_guard<CacheMutex> lock(mutex_);
        size_t best = count_;
        // Newest first, so that of equal fits the block most likely still in the
        // processor's caches is handed out.
        for (size_t i = count_; i-- > 0;) {
            if (Fits(blocks_[i].capacity, bytes) &&
                (best == count_ || blocks_[i].capacity < blocks_[best].capacity)) {
                best = i;
            }
        }
        if (best == count_) {
            return nullptr;
        }
        void* pixels = Remove(best).pixels;
        // Only the requested bytes become addressable: a run past the image into the rest
        // of a larger block is still reported under AddressSanitizer.
        ASAN_UNPOISON_MEMORY_REGION(pixels, bytes);
        return pixels;
    }

    // Keeps a freed block, dropping the oldest ones to stay within the bounds.
    void Put(void* pixels, size_t capacity) {
        CachedBlock dropped[kCacheMaxBlocks + 1];
        size_t droppedCount = 0;
        {
            std::lock_guard<CacheMutex> lock(mutex_);
            if (closed_ || capacity > kCacheMaxBytes) {
                dropped[droppedCount++] = {pixels, capacity};
            } else {
                while (count_ == kCacheMaxBlocks || bytes_ + capacity > kCacheMaxBytes) {
                    dropped[droppedCount++] = Remove(0);
                }
                // Under AddressSanitizer a kept block stays unaddressable until handed out
                // again, so a use after free is still reported.
                ASAN_POISON_MEMORY_REGION(pixels, capacity);
                blocks_[count_++] = {pixels, capacity};
                bytes_ += capacity;
            }
        }
        for (size_t i = 0; i < droppedCount; ++i) {
            FreeDropped(dropped[i]);
        }
    }

    void Release() {
        CachedBlock dropped[kCacheMaxBlocks];
        size_t droppedCount = 0;
        {
            std::lock_guard<CacheMutex> lock(mutex_);
            while (count_ > 0) {
                dropped[droppedCount++] = Remove(0);
            }
        }
        for (size_t i = 0; i < droppedCount; ++i) {
            FreeDropped(dropped[i]);
        }
    }

    // From here on freed blocks go straight to the heap.
    void Close() {
        {
            std::lock_guard<CacheMutex> lock(mutex_);
            closed_ = true;
        }
        Release();
    }

    size_t Count() {
        std::lock_guard<CacheMutex> lock(mutex_);
        return count_;
    }

    size_t Bytes() {
        std::lock_guard<CacheMutex> lock(mutex_);
        return bytes_;
    }

private:
    // Takes entry i out, keeping the rest in age order. Called with the mutex held.
    CachedBlock Remove(size_t i) {
        const CachedBlock block = blocks_[i];
        for (; i + 1 < count_; ++i) {
            blocks_[i] = blocks_[i + 1];
        }
        --count_;
        bytes_ -= block.capacity;
        return block;
    }

    static void FreeDropped(const CachedBlock& block) {
        ASAN_UNPOISON_MEMORY_REGION(block.pixels, block.capacity);
        FreeToHeap(block.pixels);
    }

    CacheMutex mutex_;
    CachedBlock blocks_[kCacheMaxBlocks] = {};
    size_t count_ = 0;
    size_t bytes_ = 0; // sum of the capacities in blocks_
    bool closed_ = false;
};

// The cache is constant-initialised and never torn down (its mutex has no destructor in
// our runtime), so a block freed by another static object's destructor late in shutdown
// still finds it, closed, and goes straight to the heap.
constinit BlockCache g_cache;
static_assert(std::is_trivially_destructible_v<BlockCache>);

// Empties the cache when the program ends or the module is unloaded, so the host gets the
// memory back and leak checkers see nothing outstanding.
struct CacheCloser {
    ~CacheCloser() { g_cache.Close(); }
};
const CacheCloser g_cacheCloser;

// A block of `capacity` bytes, from the cache when one fits, else from the heap; when the
// heap refuses, the cached blocks are given back and the heap asked once more.
void* AllocateBlock(size_t capacity) {
    void* pixels = capacity >= kCacheMinBytes ? g_cache.Take(capacity) : nullptr;
    if (pixels == nullptr) {
        pixels = AllocateFromHeap(capacity);
    }
    if (pixels == nullptr && g_cache.Count() > 0) {
        g_cache.Release();
        pixels = AllocateFromHeap(capacity);
    }
    return pixels;
}

// Rows are padded to whole 32-byte units so that each row starts aligned. The sizes are
// checked in 64-bit arithmetic: a row step or block that does not fit the i32 step or
// the address space is refused instead of wrapping.
void* AllocateRows(int width, int height, int bytesPerPixel, int* outRowBytes) {
    if (width < 1 || height < 1 || outRowBytes == nullptr) {
        return nullptr;
    }
    const int64_t rowBytes =
        (int64_t{width} * bytesPerPixel + (kImageAlignment - 1)) & ~int64_t{kImageAlignment - 1};
    if (rowBytes > INT32_MAX) {
        return nullptr;
    }
    const uint64_t total = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
    if (total > SIZE_MAX / 2) {
        return nullptr;
    }
    void* block = AllocateBlock(static_cast<size_t>(total));
    if (block != nullptr) {
        *outRowBytes = static_cast<int>(rowBytes);
    }
    return block;
}

} // namespace

unsigned char* ippiMalloc_8u_C1(int width, int height, int* outRowBytes) {
    return static_cast<unsigned char*>(AllocateRows(width, height, 1, outRowBytes));
}

unsigned char* ippiMalloc_8u_C2(int width, int height, int* outRowBytes) {
    return static_cast<unsigned char*>(AllocateRows(width, height, 2, outRowBytes));
}

unsigned char* ippiMalloc_8u_C3(int width, int height, int* outRowBytes) {
    return static_cast<unsigned char*>(AllocateRows(width, height, 3, outRowBytes));
}

unsigned char* ippiMalloc_8u_C4(int width, int height, int* outRowBytes) {
    return static_cast<unsigned char*>(AllocateRows(width, height, 4, outRowBytes));
}

void* ippiMalloc_32s_C4(int width, int height, int* outRowBytes) {
    return AllocateRows(width, height, 16, outRowBytes);
}

void ippiFree(void* block) {
    if (block == nullptr) {
        return;
    }
    const size_t capacity = CapacityOf(block);
    if (capacity >= kCacheMinBytes) {
        g_cache.Put(block, capacity);
    } else {
        FreeToHeap(block);
    }
}

size_t CachedBlockCount() {
    return g_cache.Count();
}

size_t CachedBytes() {
    return g_cache.Bytes();
}

void ReleaseCachedBlocks() {
    g_cache.Release();
}

} // namespace veltrane::ipp
