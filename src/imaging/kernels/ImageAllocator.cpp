#include "imaging/kernels/ImageAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace veltrane::ipp {
namespace {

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
    void* block = std::aligned_alloc(kImageAlignment, static_cast<size_t>(total));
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
    std::free(block);
}

} // namespace veltrane::ipp
