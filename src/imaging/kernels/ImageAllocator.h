// Our own aligned image allocator, the default source of scratch images when the host
// offers no memory of its own. This is our implementation, not a vendor library.
//
// Every block is aligned to 32 bytes and every row starts on a 32-byte boundary: the row
// step is width x bytes-per-pixel rounded up to the next multiple of 32. The pixels are
// not cleared. A width or height below 1, or a null step pointer, answers null.
//
// Large blocks are recycled. A frame's scratch images (the glow's work images are about
// 14 MB each at 1080p) come and go on every frame; handed back to the heap they return to
// the operating system and come back as fresh mappings, whose first touch page-faults
// every 4 KiB, which cost more than the glow's arithmetic. So a freed block of at least
// kCacheMinBytes is kept in a small cache (at most kCacheMaxBlocks blocks and
// kCacheMaxBytes bytes in all, the oldest dropped first) and handed out again for a
// request it fits: a block of at least the requested bytes and at most a quarter more,
// the smallest such, so little memory sits unused in a live image. Smaller blocks go
// straight back to the heap, which recycles them well on its own. All of it is
// thread-safe; the cache is emptied when the program ends or the module is unloaded.
#pragma once

#include <cstddef>

namespace veltrane::ipp {

constexpr int kImageAlignment = 32;

// Bounds of the cache of freed blocks, in bytes of pixels (rows x row step).
constexpr size_t kCacheMinBytes = size_t{256} << 10; // 256 KiB: smaller blocks are not kept
constexpr size_t kCacheMaxBlocks = 8;
constexpr size_t kCacheMaxBytes = size_t{256} << 20; // 256 MiB

unsigned char* ippiMalloc_8u_C1(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C2(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C3(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C4(int width, int height, int* outRowBytes);
// Pixels of four 32-bit channels (16 bytes each).
void* ippiMalloc_32s_C4(int width, int height, int* outRowBytes);
// Releases a block from any of the allocators above; null is ignored.
void ippiFree(void* block);

// The cache's content, for tests and for a host that wants its memory back early.
size_t CachedBlockCount();
size_t CachedBytes();
// Returns every cached block to the heap.
void ReleaseCachedBlocks();

} // namespace veltrane::ipp
