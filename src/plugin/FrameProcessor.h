// The frame processor the library hands to the host adapter.
#pragma once

#include <atomic>
#include <cstdint>

#include "imaging/ImageBuffer.h"
#include "veltrane/FrameProcessor.h"

namespace veltrane {

class FrameProcessor : public IFrameProcessor {
public:
    FrameProcessor() = default;
    FrameProcessor(const FrameProcessor&) = delete;
    FrameProcessor& operator=(const FrameProcessor&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;

    bool Copy(const FrameDesc* src, FrameDesc* dst) noexcept override;
    bool Resize(const FrameDesc* src, FrameDesc* dst, int mode) noexcept override;
    bool SwapByteOrder(const FrameDesc* src, FrameDesc* dst) noexcept override;
    bool Yuv422ToBgra(const FrameDesc* src, FrameDesc* dst, unsigned char alpha,
                      uint32_t unused) noexcept override;
    bool BgraToYuv422(const FrameDesc* src, FrameDesc* dst, uint32_t unused) noexcept override;
    bool SetChannel(FrameDesc* frame, int channel, unsigned char value) noexcept override;

    // The RGB buffer both 4:2:2 conversions pass through; it survives between calls.
    const ImageBuffer& Intermediate() const { return intermediate; }

private:
    // Makes `intermediate` hold at least width x height RGB pixels.
    bool GrowIntermediate(int width, int height);
    ImageBuffer IntermediateView(int width, int height) const;

    std::atomic<int32_t> refCount{1};
    ImageBuffer intermediate;
};

} // namespace veltrane
