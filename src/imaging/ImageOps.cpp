/*
 * Puts checks on ImageBuffer records in front of the pixel kernels. Each operation refuses null
 * records, wrong formats or pixel sizes, and regions that would reach outside an image, then
 * passes start pointers and byte steps to a kernel and turns its status into true or false.
 * Whole-image operations work on the overlap of the source and destination sizes; region
 * operations check their bounds in 64-bit arithmetic first. Blending and the byte reorderings loop
 * over rows here, and every warp goes through one path that builds the perspective transform
 * before drawing.
 */
#include "imaging/ImageOps.h"

#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/ColourMap.h"
#include "imaging/kernels/Copy.h"
#include "imaging/kernels/CopyReplicateBorder.h"
#include "imaging/kernels/Filter.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/Resize.h"
#include "imaging/kernels/SetChannel.h"
#include "imaging/kernels/ToneRow.h"
#include "imaging/kernels/YCbCr422.h"

#include <algorithm>
#include <cstdint>

namespace veltrane {

namespace {

using ipp::IppiRect;
using ipp::IppiSize;
using ipp::ippStsNoErr;

// Takes the common width and height, so a whole-image kernel is never given more than either
// buffer holds; for example, 640x480 onto 320x600 gives 320x480.
IppiSize Overlap(const ImageBuffer& a, const ImageBuffer& b) {
    return IppiSize{std::min(a.width, b.width), std::min(a.height, b.height)};
}

// Plain and copy-only pictures can be copied; the first-byte and no-border codes, and any other
// code, are refused.
bool IsCopyableFormat(int format) {
    return format == kFormatPlain || format == kFormatCopyOnly;
}

// Start of pixel (x, y); a null image stays null so that the kernel reports it.
const unsigned char* PixelAt(const ImageBuffer& image, int x, int y) {
    if (image.data == nullptr) {
        return nullptr;
    }
    return image.data + intptr_t(y) * image.rowBytes + intptr_t(x) * image.bytesPerPixel;
}

// The writable form reuses the const lookup; the cast only removes the const that the call added.
unsigned char* PixelAt(ImageBuffer& image, int x, int y) {
    return const_cast<unsigned char*>(PixelAt(static_cast<const ImageBuffer&>(image), x, y));
}

// A weight times 255, truncated toward zero and limited to 0..255 (a NaN counts as 0).
int BlendWeight(float weight) {
    const float scaled = weight * 255.0f;
    // The negated test sends NaN, zero and negatives to 0; for example, weight 0.5 gives 127.5,
    // truncated to 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : int(scaled);
}

// Whether the w x h region at (x, y) lies within the image, extended by `before` and
// `after` pixels along one axis (rows when `vertical`).
bool RegionFits(const ImageBuffer& image, int x, int y, int w, int h, int before, int after,
                bool vertical) {
    // Empty regions and negative extensions are refused before any bounds arithmetic.
    if (image.data == nullptr || w < 1 || h < 1 || before < 0 || after < 0) {
        return false;
    }
    // Coordinates widen to 64 bits so x + w + after cannot overflow; for example, x 10, w 20 and
    // after 2, horizontal, gives right 32, which must not pass the width.
    const int64_t left = int64_t(x) - (vertical ? 0 : before);
    const int64_t top = int64_t(y) - (vertical ? before : 0);
    const int64_t right = int64_t(x) + w + (vertical ? 0 : after);
    const int64_t bottom = int64_t(y) + h + (vertical ? after : 0);
    return left >= 0 && top >= 0 && right <= image.width && bottom <= image.height;
}

// The anchor must index one of the taps, because the filters take their extensions from it: anchor
// before the region and count - 1 - anchor after.
bool KernelFits(const FilterKernel& kernel) {
    return kernel.taps != nullptr && kernel.count >= 1 && kernel.anchor >= 0 &&
           kernel.anchor < kernel.count;
}

// Clamp decides at compile time whether each byte is capped at 255; Blend picks the form from the
// weight total.
template <bool Clamp>
void BlendRows(const ImageBuffer& a, const ImageBuffer& b, ImageBuffer& out, int width, int height,
               int wa, int wb) {
    // Four-byte pixels are blended channel by channel, alpha included, as one run of width x 4
    // bytes.
    const size_t bytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Rows rowBytes apart, like every other operation: a host frame's step need not be
        // a whole number of pixels, and stepping by whole pixels would drift into the
        // padding between its rows.
        const unsigned char* pa = a.data + intptr_t(y) * a.rowBytes;
        const unsigned char* pb = b.data + intptr_t(y) * b.rowBytes;
        unsigned char* po = out.data + intptr_t(y) * out.rowBytes;
        for (size_t i = 0; i < bytes; ++i) {
            // The shift makes the weights out of 256, so wa 255 with wb 0 maps byte 255 to 254
            // (65025 >> 8).
            const int v = (pa[i] * wa + pb[i] * wb) >> 8;
            po[i] = static_cast<unsigned char>(Clamp ? std::min(v, 255) : v);
        }
    }
}

// The checks and the transform every warp shares: the whole source rectangle onto `quad`.
// A quad the transform refuses is an error; a picture of another format is not drawn but
// not refused either. `warp`(whole, coeffs) runs the kernel.
template <typename WarpFn>
bool WarpWith(const ImageBuffer* src, ImageBuffer* dst, const double quad[4][2],
              const WarpFn& warp) {
    if (src == nullptr || dst == nullptr || quad == nullptr) {
        return false;
    }
    // The source rectangle is the whole picture, so the transform sends its corners onto the quad.
    const IppiRect whole{0, 0, src->width, src->height};
    double coeffs[3][3];
    if (ipp::ippiGetPerspectiveTransform(whole, quad, coeffs) != ippStsNoErr) {
        return false;
    }
    // The transform is built before this test, so a quad it rejects fails even for a picture that
    // is not drawn.
    if (src->format != kFormatPlain) {
        return true; // not drawn
    }
    return warp(whole, coeffs) == ippStsNoErr;
}

} // namespace

// Copies the overlap of both sizes at each buffer's own row step; only the source's format is
// checked.
bool ImageOps::Copy(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr || !IsCopyableFormat(src->format)) {
        return false;
    }
    return ipp::ippiCopy_8u_C4R(src->data, src->rowBytes, dst->data, dst->rowBytes,
                                Overlap(*src, *dst)) == ippStsNoErr;
}

bool ImageOps::CopyRect(const ImageBuffer* src, int srcX, int srcY, int width, int height,
                        ImageBuffer* dst, int dstX, int dstY) {
    if (src == nullptr || dst == nullptr || !IsCopyableFormat(src->format)) {
        return false;
    }
    // A negative origin would address memory before the image.
    if (srcX < 0 || srcY < 0 || dstX < 0 || dstY < 0) {
        return false;
    }
    // Each side is cut to what both images hold from their origins; for example, width 100 from
    // srcX 50 of a 120-wide source gives 70.
    const int w = std::min({width, src->width - srcX, dst->width - dstX});
    const int h = std::min({height, src->height - srcY, dst->height - dstY});
    if (w < 1 || h < 1) {
        return false; // the kernel would refuse it, and the start pixels may lie outside
    }
    return ipp::ippiCopy_8u_C4R(PixelAt(*src, srcX, srcY), src->rowBytes, PixelAt(*dst, dstX, dstY),
                                dst->rowBytes, IppiSize{w, h}) == ippStsNoErr;
}

// Passes the source's interior, inset by borderX and borderY on each side, to the kernel together
// with the whole destination size and the two border widths.
bool ImageOps::ReplicateBorder(const ImageBuffer* src, ImageBuffer* dst, int borderX, int borderY) {
    if (src == nullptr || dst == nullptr || src->format == kFormatNoBorder) {
        return false;
    }
    // Both images must share one pixel size, either 4 or 1; mixed sizes are refused because one
    // kernel call serves both.
    const bool fourBytes = src->bytesPerPixel == 4 && dst->bytesPerPixel == 4;
    const bool oneByte = src->bytesPerPixel == 1 && dst->bytesPerPixel == 1;
    if (!fourBytes && !oneByte) {
        return false;
    }
    // The doubled borders are computed in 64 bits; for example, width 10 with borderX 5 leaves 0
    // columns and is refused, while borderX 4 leaves 2.
    if (borderX < 0 || borderY < 0 || src->width - 2 * int64_t(borderX) < 1 ||
        src->height - 2 * int64_t(borderY) < 1) {
        return false; // no interior to replicate
    }
    const IppiSize region{src->width - 2 * borderX, src->height - 2 * borderY};
    const IppiSize whole{dst->width, dst->height};
    const unsigned char* interior = PixelAt(*src, borderX, borderY);
    // Picks the four-byte or the one-byte kernel by pointer; both take the same arguments.
    const auto copy =
        fourBytes ? &ipp::ippiCopyReplicateBorder_8u_C4R : &ipp::ippiCopyReplicateBorder_8u_C1R;
    // The kernel takes the top border before the left one.
    return copy(interior, src->rowBytes, region, dst->data, dst->rowBytes, whole, borderY,
                borderX) == ippStsNoErr;
}

// Only four-byte pixels are accepted; the start pointer is offset by the channel, so the kernel
// sets that one byte of each pixel.
bool ImageOps::SetChannel(ImageBuffer* image, int channel, unsigned char value) {
    if (image == nullptr || image->bytesPerPixel != 4) {
        return false;
    }
    // Only bytes 0..3 belong to the pixel; any other offset would write outside it.
    if (channel < 0 || channel > 3 || image->data == nullptr) {
        return false;
    }
    return ipp::ippiSet_8u_C4CR(value, image->data + channel, image->rowBytes,
                                IppiSize{image->width, image->height}) == ippStsNoErr;
}

bool ImageOps::Blend(const ImageBuffer* a, const ImageBuffer* b, ImageBuffer* out, float weightA,
                     float weightB) {
    if (a == nullptr || b == nullptr || out == nullptr) {
        return false;
    }
    if (a->data == nullptr || b->data == nullptr || out->data == nullptr) {
        return false; // nothing to read or write: not done
    }
    const int wa = BlendWeight(weightA);
    const int wb = BlendWeight(weightB);
    // Only the region that all three images share is written; the rest of out keeps its bytes.
    const int width = std::min({a->width, b->width, out->width});
    const int height = std::min({a->height, b->height, out->height});
    // Below 256 in total the weighted sum of two bytes cannot pass 255 after the shift.
    if (wa + wb >= 256) {
        BlendRows<true>(*a, *b, *out, width, height, wa, wb);
    } else {
        BlendRows<false>(*a, *b, *out, width, height, wa, wb);
    }
    return true;
}

// Only null records are refused here; the kernel gets the overlap of both sizes and each buffer's
// own step.
bool ImageOps::Yuv422ToRgb(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr) {
        return false;
    }
    return ipp::ippiYCbCr422ToRGB_8u_C2C3R(src->data, src->rowBytes, dst->data, dst->rowBytes,
                                           Overlap(*src, *dst)) == ippStsNoErr;
}

bool ImageOps::RgbToYuv422(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr) {
        return false;
    }
    return ipp::ippiRGBToYCbCr422_8u_C3C2R(src->data, src->rowBytes, dst->data, dst->rowBytes,
                                           Overlap(*src, *dst)) == ippStsNoErr;
}

// Three-byte pixels become four, with bytes 0 and 2 swapped and alpha in byte 3; for example,
// 10,20,30 is written as 30,20,10,alpha.
bool ImageOps::RgbToBgra(const ImageBuffer* src, ImageBuffer* dst, unsigned char alpha) {
    if (src == nullptr || dst == nullptr) {
        return false;
    }
    if (src->data == nullptr || dst->data == nullptr) {
        return true; // every row is skipped
    }
    const IppiSize size = Overlap(*src, *dst);
    for (int y = 0; y < size.height; ++y) {
        const unsigned char* s = src->Row(y);
        unsigned char* d = dst->Row(y);
        for (int x = 0; x < size.width; ++x, s += 3, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = alpha;
        }
    }
    return true;
}

// The reverse of RgbToBgra: bytes 0 and 2 swap and byte 3 is dropped.
bool ImageOps::BgraToRgb(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr) {
        return false;
    }
    if (src->data == nullptr || dst->data == nullptr) {
        return true; // every row is skipped
    }
    const IppiSize size = Overlap(*src, *dst);
    for (int y = 0; y < size.height; ++y) {
        const unsigned char* s = src->Row(y);
        unsigned char* d = dst->Row(y);
        for (int x = 0; x < size.width; ++x, s += 4, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return true;
}

// Writes each four-byte pixel in reverse byte order, so 1,2,3,4 becomes 4,3,2,1; unlike the two
// conversions above, missing pixels answer false.
bool ImageOps::ReverseBytes(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr || src->data == nullptr || dst->data == nullptr) {
        return false;
    }
    const IppiSize size = Overlap(*src, *dst);
    for (int y = 0; y < size.height; ++y) {
        const unsigned char* s = src->Row(y);
        unsigned char* d = dst->Row(y);
        for (int x = 0; x < size.width; ++x, s += 4, d += 4) {
            // The whole pixel is read before any byte is written, so src may be dst.
            const unsigned char b0 = s[0], b1 = s[1], b2 = s[2], b3 = s[3];
            d[0] = b3;
            d[1] = b2;
            d[2] = b1;
            d[3] = b0;
        }
    }
    return true;
}

// Applies the same reversal, but refuses any format other than plain.
bool ImageOps::SwapByteOrder(const ImageBuffer* src, ImageBuffer* dst) {
    if (src == nullptr || dst == nullptr || src->data == nullptr || dst->data == nullptr ||
        src->format != kFormatPlain) {
        return false;
    }
    return ReverseBytes(src, dst);
}

// Uses one image as both the kernel's source and its destination: the region is copied onto itself
// at offset (y, x), and the pixels around it are filled from its edges.
bool ImageOps::ReplicateAround(ImageBuffer* image, int x, int y, int width, int height) {
    if (image == nullptr || image->bytesPerPixel != 4 ||
        !RegionFits(*image, x, y, width, height, 0, 0, false)) {
        return false;
    }
    return ipp::ippiCopyReplicateBorder_8u_C4R(
               PixelAt(*image, x, y), image->rowBytes, IppiSize{width, height}, image->data,
               image->rowBytes, IppiSize{image->width, image->height}, y, x) == ippStsNoErr;
}

// The source region is extended by anchor rows above and count - 1 - anchor rows below; for
// example, 5 taps anchored at 2 need 2 rows on each side.
bool ImageOps::FilterColumn(const ImageBuffer* src, int srcX, int srcY, ImageBuffer* dst, int dstX,
                            int dstY, int width, int height, const FilterKernel& kernel) {
    if (src == nullptr || dst == nullptr || !KernelFits(kernel) ||
        !RegionFits(*src, srcX, srcY, width, height, kernel.anchor,
                    kernel.count - 1 - kernel.anchor, true) ||
        !RegionFits(*dst, dstX, dstY, width, height, 0, 0, true)) {
        return false;
    }
    return ipp::ippiFilterColumn_8u_AC4R(PixelAt(*src, srcX, srcY), src->rowBytes,
                                         PixelAt(*dst, dstX, dstY), dst->rowBytes,
                                         IppiSize{width, height}, kernel.taps, kernel.count,
                                         kernel.anchor, kernel.divisor) == ippStsNoErr;
}

// Works like FilterColumn, except that the source extension runs left and right of the region.
bool ImageOps::FilterRow(const ImageBuffer* src, int srcX, int srcY, ImageBuffer* dst, int dstX,
                         int dstY, int width, int height, const FilterKernel& kernel) {
    if (src == nullptr || dst == nullptr || !KernelFits(kernel) ||
        !RegionFits(*src, srcX, srcY, width, height, kernel.anchor,
                    kernel.count - 1 - kernel.anchor, false) ||
        !RegionFits(*dst, dstX, dstY, width, height, 0, 0, false)) {
        return false;
    }
    return ipp::ippiFilterRow_8u_AC4R(PixelAt(*src, srcX, srcY), src->rowBytes,
                                      PixelAt(*dst, dstX, dstY), dst->rowBytes,
                                      IppiSize{width, height}, kernel.taps, kernel.count,
                                      kernel.anchor, kernel.divisor) == ippStsNoErr;
}

// Checks the source only over its rows firstRow to firstRow + rows; the kernel gets that band's
// start and row count, with srcY expressed relative to it as roiTop.
bool ImageOps::FilterColumnReplicate(const ImageBuffer* src, int srcX, int srcY, int firstRow,
                                     int rows, ImageBuffer* dst, int dstX, int dstY, int width,
                                     int height, const FilterKernel& kernel) {
    if (src == nullptr || dst == nullptr || !KernelFits(kernel) ||
        !RegionFits(*src, srcX, firstRow, width, rows, 0, 0, true) ||
        !RegionFits(*dst, dstX, dstY, width, height, 0, 0, true)) {
        return false;
    }
    // roiTop may fall outside the band; only its fit in an int is checked here, so srcY 3 with
    // firstRow 5 passes as -2.
    const int64_t roiTop = int64_t(srcY) - firstRow;
    if (roiTop < INT32_MIN || roiTop > INT32_MAX) {
        return false;
    }
    return ipp::FilterColumnReplicate_8u_AC4R(
               PixelAt(*src, srcX, firstRow), src->rowBytes, rows, PixelAt(*dst, dstX, dstY),
               dst->rowBytes, IppiSize{width, height}, int(roiTop), kernel.taps, kernel.count,
               kernel.anchor, kernel.divisor) == ippStsNoErr;
}

// Combines each image row with the matching blur row through BloomRow, after both row bands have
// been checked to lie inside their images.
bool ImageOps::BloomRows(ImageBuffer* image, int y, const ImageBuffer* blur, int blurY, int rows,
                         int width, const ipp::BloomRowParams& params) {
    if (image == nullptr || blur == nullptr || !RegionFits(*image, 0, y, width, rows, 0, 0, true) ||
        !RegionFits(*blur, 0, blurY, width, rows, 0, 0, true)) {
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        ipp::BloomRow(image->Row(y + r), blur->Row(blurY + r), width, params);
    }
    return true;
}

// Only the row band is checked against the height; each row is toned over the image's full width.
bool ImageOps::ToneRows(ImageBuffer* image, int y, int rows, const ipp::ToneRowTable& table) {
    if (image == nullptr || image->data == nullptr || y < 0 || rows < 0 ||
        int64_t(y) + rows > image->height) {
        return false;
    }
    const intptr_t step = intptr_t(image->rowPixels) * 4;
    for (int r = 0; r < rows; ++r) {
        ipp::ToneRow(image->data + step * (y + r), image->width, table);
    }
    return true;
}

// The factors are the ratios of the sizes; for example, 640 to 320 wide gives 0.5, and a
// zero-sized destination passes factor 0 on to the kernel.
bool ImageOps::Resize(const ImageBuffer* src, ImageBuffer* dst, int interpolation) {
    if (src == nullptr || dst == nullptr || src->width < 1 || src->height < 1) {
        return false;
    }
    const double xFactor = static_cast<double>(dst->width) / src->width;
    const double yFactor = static_cast<double>(dst->height) / src->height;
    return ipp::ippiResize_8u_C4R(src->data, IppiSize{src->width, src->height}, src->rowBytes,
                                  IppiRect{0, 0, src->width, src->height}, dst->data, dst->rowBytes,
                                  IppiSize{dst->width, dst->height}, xFactor, yFactor,
                                  interpolation) == ippStsNoErr;
}

// Maps colours over the overlap of both sizes through the given map.
bool ImageOps::MapColour(const ImageBuffer* src, ImageBuffer* dst, const ipp::ColourMap& map) {
    if (src == nullptr || dst == nullptr) {
        return false;
    }
    return ipp::MapColour_8u_C4R(src->data, src->rowBytes, dst->data, dst->rowBytes,
                                 Overlap(*src, *dst), map) == ippStsNoErr;
}

// The mapped warp gives the kernel the colour map as well as the mode.
bool ImageOps::Warp(const ImageBuffer* src, ImageBuffer* dst, const double quad[4][2], int warpMode,
                    const ipp::ColourMap& map) {
    return WarpWith(src, dst, quad, [&](const IppiRect& whole, const double coeffs[3][3]) {
        return ipp::WarpPerspectiveMapped_8u_C4R(
            src->data, IppiSize{src->width, src->height}, src->rowBytes, whole, dst->data,
            dst->rowBytes, IppiRect{0, 0, dst->width, dst->height}, coeffs, warpMode, map);
    });
}

// The plain warp has the same checks and transform, and no colour map.
bool ImageOps::Warp(const ImageBuffer* src, ImageBuffer* dst, const double quad[4][2],
                    int warpMode) {
    return WarpWith(src, dst, quad, [&](const IppiRect& whole, const double coeffs[3][3]) {
        return ipp::ippiWarpPerspective_8u_C4R(
            src->data, IppiSize{src->width, src->height}, src->rowBytes, whole, dst->data,
            dst->rowBytes, IppiRect{0, 0, dst->width, dst->height}, coeffs, warpMode);
    });
}

} // namespace veltrane
