// Pixel-format services for the host adapter: copies, resizing, byte reversal, 4:2:2 video
// to and from BGRA, and setting one channel of a frame.
#pragma once

#include <cstdint>

#include "veltrane/FrameRecords.h"
#include "veltrane/Ids.h"

class IFrameProcessor : public IUnknown {
public:
    // Copies the overlap (top-left, smaller width and height); format codes are ignored.
    virtual bool Copy(const FrameDesc* src, FrameDesc* dst) noexcept = 0;
    // Scales the whole source onto the whole destination: mode 0 nearest, 1 linear,
    // 2 cubic, anything else linear.
    virtual bool Resize(const FrameDesc* src, FrameDesc* dst, int mode) noexcept = 0;
    // Reverses the four bytes of every pixel; the source must be of format 0.
    virtual bool SwapByteOrder(const FrameDesc* src, FrameDesc* dst) noexcept = 0;
    // 4:2:2 video to BGRA with a constant alpha. `unused` is not read.
    virtual bool Yuv422ToBgra(const FrameDesc* src, FrameDesc* dst, unsigned char alpha,
                              uint32_t unused) noexcept = 0;
    // BGRA to 4:2:2 video. `unused` is not read.
    virtual bool BgraToYuv422(const FrameDesc* src, FrameDesc* dst, uint32_t unused) noexcept = 0;
    // Byte `channel` (0 blue .. 3 alpha) of every pixel := value; 4-byte pixels only.
    virtual bool SetChannel(FrameDesc* frame, int channel, unsigned char value) noexcept = 0;
    virtual ~IFrameProcessor() = default;
};
