/*
 * Implements the host's memory service. Byte and image requests go through one private allocator
 * that rounds sizes up to kAlignment and counts live blocks atomically. Both frees go through one
 * releaser that lowers that count. Reference counting only moves the counter and never destroys
 * the object.
 */
#include "HostMemory.h"

#include <climits>
#include <cstdlib>

namespace veltrane::host {

HRESULT HostMemory::QueryInterface(const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IHostMemory)) {
        return E_NOINTERFACE;
    }
    *out = static_cast<IHostMemory*>(this);
    // The pointer handed out through *out is counted, so each successful query raises References
    // by one.
    AddRef();
    return S_OK;
}

ULONG HostMemory::AddRef() noexcept {
    return static_cast<ULONG>(++refCount_);
}

ULONG HostMemory::Release() noexcept {
    return static_cast<ULONG>(--refCount_);
}

void* HostMemory::Allocate(size_t bytes) noexcept {
    // aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    // With kAlignment 32, a request for 40 bytes becomes 64. A failed allocation leaves
    // liveBlocks_ unchanged.
    void* block = std::aligned_alloc(kAlignment, rounded);
    if (block != nullptr) {
        ++liveBlocks_;
    }
    return block;
}

HRESULT HostMemory::Free(void* block) noexcept {
    if (block != nullptr) {
        std::free(block);
        // Only a non-null block lowers the count, so freeing null answers S_OK and changes
        // nothing.
        --liveBlocks_;
    }
    return S_OK;
}

HRESULT HostMemory::AllocateBytes(void** out, unsigned size) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = size == 0 ? nullptr : Allocate(size);
    return *out != nullptr ? S_OK : E_FAIL;
}

HRESULT HostMemory::FreeBytes(void* block) noexcept {
    return Free(block);
}

HRESULT HostMemory::AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                                  int* outRowBytes) noexcept {
    if (outData == nullptr) {
        return E_FAIL;
    }
    *outData = nullptr;
    if (outRowBytes == nullptr || width < 1 || height < 1 || bytesPerPixel < 1) {
        return E_FAIL;
    }
    // Widening to long long keeps the product from overflowing before the check. For example,
    // width 10 at 4 bytes per pixel is 40 bytes, which rounds to a 64-byte row step; height 3 then
    // needs 192 bytes.
    const long long row =
        (static_cast<long long>(width) * bytesPerPixel + kAlignment - 1) / kAlignment * kAlignment;
    // The row step travels as an int, and every byte offset the module computes from it
    // must fit one too.
    if (row > INT_MAX || row * height > INT_MAX) {
        return E_FAIL;
    }
    *outData = Allocate(static_cast<size_t>(row * height));
    if (*outData == nullptr) {
        return E_FAIL;
    }
    *outRowBytes = static_cast<int>(row);
    return S_OK;
}

HRESULT HostMemory::FreeImage(void* data) noexcept {
    return Free(data);
}

} // namespace veltrane::host
