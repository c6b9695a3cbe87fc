// The host's memory service for the module: aligned blocks and images, safe to call from
// every render thread at once. It belongs to the host for the whole run, so its reference
// count is kept for the module's sake but never deletes it.
#pragma once

#include <atomic>
#include <cstdint>

#include "veltrane/HostInterfaces.h"

namespace veltrane::host {

class HostMemory final : public IHostMemory {
public:
    // Blocks and image rows start on this boundary, the widest vector load the kernels use;
    // an image's row step is its row rounded up to a multiple of it.
    static constexpr int kAlignment = 32;

    HostMemory() = default;
    HostMemory(const HostMemory&) = delete;
    HostMemory& operator=(const HostMemory&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;

    // `*out` is null on failure (null `out` answers E_FAIL, size 0 and exhaustion too).
    HRESULT AllocateBytes(void** out, unsigned size) noexcept override;
    HRESULT FreeBytes(void* block) noexcept override;
    // Refuses sizes below 1 and images whose byte count does not fit the row step's int.
    HRESULT AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                          int* outRowBytes) noexcept override;
    HRESULT FreeImage(void* data) noexcept override;

    // Blocks handed out and not yet freed, bytes and images together.
    int LiveBlocks() const { return liveBlocks_.load(); }
    // References the module holds beyond the host's own (each query adds one).
    int References() const { return refCount_.load(); }

private:
    void* Allocate(size_t bytes) noexcept;
    HRESULT Free(void* block) noexcept;

    std::atomic<int32_t> refCount_{0};
    std::atomic<int> liveBlocks_{0};
};

} // namespace veltrane::host
