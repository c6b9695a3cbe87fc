/*
 * Gets scratch memory for a frame either from a host's IHostMemory interface or, without one, from
 * the ipp image allocators and the C heap. The constructor asks the host for the interface once,
 * and the destructor releases it. AllocatorRef sends each request to its MemoryAllocator, or to a
 * temporary host-less one when it names none. At release time it picks the path again from that
 * allocator's hostMemory.
 */
#include "imaging/MemoryAllocator.h"

#include <cstdlib>

#include "imaging/kernels/ImageAllocator.h"
#include "veltrane/HostInterfaces.h"

namespace veltrane {

MemoryAllocator::MemoryAllocator(IUnknown* host) {
    if (host != nullptr) {
        void* memory = nullptr;
        // When the query fails, hostMemory stays null and every later request takes the default
        // path.
        if (host->QueryInterface(IID_IHostMemory, &memory) == S_OK) {
            hostMemory = static_cast<IHostMemory*>(memory);
        }
    }
}

MemoryAllocator::~MemoryAllocator() {
    if (hostMemory != nullptr) {
        // Drops the reference that the successful QueryInterface handed over.
        hostMemory->Release();
        hostMemory = nullptr;
    }
}

bool MemoryAllocator::AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                                    int* outRowBytes) {
    // Zero or negative sizes, or null out-pointers, are refused before *outData is touched.
    if (outData == nullptr || width < 1 || height < 1 || outRowBytes == nullptr ||
        bytesPerPixel < 1) {
        return false;
    }
    *outData = nullptr;
    if (hostMemory != nullptr) {
        // A host that refuses is not retried on the default path: the host owns the budget.
        hostMemory->AllocateImage(outData, width, height, bytesPerPixel, outRowBytes);
        // The host call's result is not examined; success means the host wrote a non-null pointer.
        return *outData != nullptr;
    }
    // bytesPerPixel picks the allocator: 1 to 4 give 8-bit images of that many channels, and 16
    // gives four 32-bit channels. Any other count, such as 5, answers false with *outData left
    // null.
    switch (bytesPerPixel) {
    case 1:
        *outData = ipp::ippiMalloc_8u_C1(width, height, outRowBytes);
        break;
    case 2:
        *outData = ipp::ippiMalloc_8u_C2(width, height, outRowBytes);
        break;
    case 3:
        *outData = ipp::ippiMalloc_8u_C3(width, height, outRowBytes);
        break;
    case 4:
        *outData = ipp::ippiMalloc_8u_C4(width, height, outRowBytes);
        break;
    case 16:
        *outData = ipp::ippiMalloc_32s_C4(width, height, outRowBytes);
        break;
    default:
        return false;
    }
    return *outData != nullptr;
}

bool MemoryAllocator::AllocateBytes(void** out, unsigned size) {
    if (out == nullptr || size == 0) {
        return false;
    }
    *out = nullptr;
    if (hostMemory != nullptr) {
        hostMemory->AllocateBytes(out, size);
    } else {
        *out = std::malloc(size);
    }
    // Success is judged by the pointer alone, as on the image path.
    return *out != nullptr;
}

bool AllocatorRef::AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                                 int* outRowBytes) {
    if (allocator_ != nullptr) {
        return allocator_->AllocateImage(outData, width, height, bytesPerPixel, outRowBytes);
    }
    // A MemoryAllocator built with no host has a null hostMemory, so this takes the default
    // allocators. That matches FreeImage's ippiFree branch for a null allocator_.
    MemoryAllocator fallback;
    return fallback.AllocateImage(outData, width, height, bytesPerPixel, outRowBytes);
}

void AllocatorRef::FreeImage(void* data) {
    if (data == nullptr) {
        return;
    }
    // The host frees only what came through an allocator that has a host. Everything else goes
    // back to ippiFree.
    if (allocator_ != nullptr && allocator_->hostMemory != nullptr) {
        allocator_->hostMemory->FreeImage(data);
    } else {
        ipp::ippiFree(data);
    }
}

bool AllocatorRef::AllocateBytes(void** out, unsigned size) {
    if (allocator_ != nullptr) {
        return allocator_->AllocateBytes(out, size);
    }
    MemoryAllocator fallback;
    return fallback.AllocateBytes(out, size);
}

void AllocatorRef::FreeBytes(void* block) {
    if (block == nullptr) {
        return;
    }
    // Same rule as FreeImage: the host's blocks go back to the host, and the default path's blocks
    // go to std::free.
    if (allocator_ != nullptr && allocator_->hostMemory != nullptr) {
        allocator_->hostMemory->FreeBytes(block);
    } else {
        std::free(block);
    }
}

} // namespace veltrane
