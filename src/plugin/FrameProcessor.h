// The frame processor the library hands to the host adapter.
#pragma once

#include <cstdint>

#include "core/CountedObject.h"
#include "imaging/ImageBuffer.h"
#include "veltrane/FrameProcessor.h"
#include "veltrane/Ids.h"

namespace veltrane {

class FrameProcessor : public CountedObject<IFrameProcessor, IID_IFrameProcessor> {
public:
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

    ImageBuffer intermediate;
};

} // namespace veltrane
