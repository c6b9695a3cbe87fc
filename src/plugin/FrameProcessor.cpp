#include "plugin/FrameProcessor.h"

#include <algorithm>

#include "imaging/ImageOps.h"
#include "imaging/kernels/Resize.h"

namespace veltrane {
namespace {

// The resize kernel's interpolation codes.
constexpr int kNearest = 1;
constexpr int kLinear = 2;
constexpr int kCubic = 4;

int InterpolationForMode(int mode) {
    switch (mode) {
    case 0:
        return kNearest;
    case 2:
        return kCubic;
    default:
        return kLinear; // 1, and every value the host should not send
    }
}

// Bytes per pixel on each side of the processor's operations.
constexpr int kBgraBytes = 4;
constexpr int kVideoBytes = 2;

// A frame the operations can work on: a record with pixels whose rows hold the width.
bool Usable(const FrameDesc* frame, int bytesPerPixel) {
    return frame != nullptr && frame->data != nullptr && FrameRowsFit(*frame, bytesPerPixel);
}

// Views of a source and a destination frame with their own formats; false when either
// frame is not usable with the given pixel sizes.
struct FramePair {
    ImageBuffer from;
    ImageBuffer to;

    bool Wrap(const FrameDesc* src, int srcBytes, const FrameDesc* dst, int dstBytes) {
        if (!Usable(src, srcBytes) || !Usable(dst, dstBytes)) {
            return false;
        }
        from.WrapFrame(src);
        to.WrapFrame(dst);
        return true;
    }
};

} // namespace

bool FrameProcessor::Copy(const FrameDesc* src, FrameDesc* dst) noexcept {
    if (!Usable(src, kBgraBytes) || !Usable(dst, kBgraBytes)) {
        return false;
    }
    // The host's format codes do not matter to a plain copy.
    ImageBuffer from;
    ImageBuffer to;
    from.Wrap(src->data, src->width, src->height, src->rowBytes, src->bytesPerPixel, 0);
    to.Wrap(dst->data, dst->width, dst->height, dst->rowBytes, dst->bytesPerPixel, 0);
    return ImageOps().Copy(&from, &to);
}

bool FrameProcessor::Resize(const FrameDesc* src, FrameDesc* dst, int mode) noexcept {
    if (!Usable(src, kBgraBytes) || !Usable(dst, kBgraBytes) || src->width < 1 || src->height < 1) {
        return false;
    }
    // The frames' row steps count as the host gave them, and the resize refuses a step that
    // runs upwards in memory; a view would turn such a frame over instead.
    if (src->rowBytes < 0 || dst->rowBytes < 0) {
        return false;
    }
    FramePair frames;
    frames.from.Wrap(src->data, src->width, src->height, src->rowBytes, kBgraBytes, src->format);
    frames.to.Wrap(dst->data, dst->width, dst->height, dst->rowBytes, kBgraBytes, dst->format);
    return ImageOps().Resize(&frames.from, &frames.to, InterpolationForMode(mode));
}

bool FrameProcessor::SwapByteOrder(const FrameDesc* src, FrameDesc* dst) noexcept {
    FramePair frames;
    if (!frames.Wrap(src, kBgraBytes, dst, kBgraBytes)) {
        return false;
    }
    return ImageOps().SwapByteOrder(&frames.from, &frames.to);
}

bool FrameProcessor::GrowIntermediate(int width, int height) {
    // Grows to cover both the old and the new size, so alternating frame shapes do not
    // reallocate on every call. A buffer whose last allocation failed is tried again.
    if (intermediate.data == nullptr || intermediate.width < width ||
        intermediate.height < height) {
        const int newWidth = intermediate.data ? std::max(width, intermediate.width) : width;
        const int newHeight = intermediate.data ? std::max(height, intermediate.height) : height;
        intermediate.Allocate(newWidth, newHeight, 3, nullptr, kFormatPlain);
    }
    return intermediate.data != nullptr;
}

// A view of the top-left width x height of `intermediate`. Converting through it, rather
// than through the whole buffer, keeps pixels left over from an earlier, larger frame out
// of the destination.
ImageBuffer FrameProcessor::IntermediateView(int width, int height) const {
    ImageBuffer view;
    view.Wrap(intermediate.data, std::min(width, intermediate.width),
              std::min(height, intermediate.height), intermediate.rowBytes, 3, 0);
    return view;
}

bool FrameProcessor::Yuv422ToBgra(const FrameDesc* src, FrameDesc* dst, unsigned char alpha,
                                  uint32_t) noexcept {
    FramePair frames;
    if (!frames.Wrap(src, kVideoBytes, dst, kBgraBytes)) {
        return false;
    }
    ImageBuffer& from = frames.from;
    ImageBuffer& to = frames.to;
    if (!GrowIntermediate(from.width, from.height)) {
        return false;
    }
    ImageBuffer rgb = IntermediateView(from.width, from.height);
    ImageOps ops;
    return ops.Yuv422ToRgb(&from, &rgb) && ops.RgbToBgra(&rgb, &to, alpha);
}

bool FrameProcessor::BgraToYuv422(const FrameDesc* src, FrameDesc* dst, uint32_t) noexcept {
    FramePair frames;
    if (!frames.Wrap(src, kBgraBytes, dst, kVideoBytes)) {
        return false;
    }
    ImageBuffer& from = frames.from;
    ImageBuffer& to = frames.to;
    if (!GrowIntermediate(to.width, to.height)) {
        return false;
    }
    ImageBuffer rgb =
        IntermediateView(std::min(from.width, to.width), std::min(from.height, to.height));
    ImageOps ops;
    return ops.BgraToRgb(&from, &rgb) && ops.RgbToYuv422(&rgb, &to);
}

bool FrameProcessor::SetChannel(FrameDesc* frame, int channel, unsigned char value) noexcept {
    if (!Usable(frame, kBgraBytes)) {
        return false;
    }
    ImageBuffer image;
    image.WrapFrame(frame);
    return ImageOps().SetChannel(&image, channel, value);
}

} // namespace veltrane
