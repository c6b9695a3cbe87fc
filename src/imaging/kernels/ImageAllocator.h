// Our own aligned image allocator, the default source of scratch images when the host
// offers no memory of its own. This is our implementation, not a vendor library.
//
// Every block is aligned to 32 bytes and every row starts on a 32-byte boundary: the row
// step is width x bytes-per-pixel rounded up to the next multiple of 32. The pixels are
// not cleared. A width or height below 1, or a null step pointer, answers null.
#pragma once

namespace veltrane::ipp {

constexpr int kImageAlignment = 32;

unsigned char* ippiMalloc_8u_C1(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C2(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C3(int width, int height, int* outRowBytes);
unsigned char* ippiMalloc_8u_C4(int width, int height, int* outRowBytes);
// Pixels of four 32-bit channels (16 bytes each).
void* ippiMalloc_32s_C4(int width, int height, int* outRowBytes);
// Releases a block from any of the allocators above; null is ignored.
void ippiFree(void* block);

} // namespace veltrane::ipp
