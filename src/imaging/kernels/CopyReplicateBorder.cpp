/*
 * Copies a source region into a larger destination at column left and row top, then fills every
 * border by repeating the region's edge pixels, for 1-byte and 4-byte pixels. CheckArgs runs
 * first. Each region row is then copied and widened with its own first and last pixel, and only
 * after that are the top and bottom border rows copied from the finished first and last rows, so
 * the corners take the region's corner pixels. The unsuffixed entry points forward to
 * g_kernelSlots, and the generic ones instantiate the template.
 */
#include "imaging/kernels/CopyReplicateBorder.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

namespace {

int CheckArgs(const unsigned char* src, int srcStep, IppiSize srcRoi, const unsigned char* dst,
              int dstStep, IppiSize dstRoi, int top, int left, int pixelBytes) {
    if (src == nullptr || dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (srcRoi.width < 1 || srcRoi.height < 1 || dstRoi.width < 1 || dstRoi.height < 1 || top < 0 ||
        left < 0) {
        return ippStsSizeErr;
    }
    // The region must fit inside the destination at its offset. The sums are taken in 64 bits so
    // that a large left or top cannot wrap.
    if (int64_t(left) + srcRoi.width > dstRoi.width ||
        int64_t(top) + srcRoi.height > dstRoi.height) {
        return ippStsSizeErr;
    }
    // The destination step is compared with the full destination width, because whole destination
    // rows are written.
    if (srcStep < int64_t(srcRoi.width) * pixelBytes ||
        dstStep < int64_t(dstRoi.width) * pixelBytes) {
        return ippStsStepErr;
    }
    return ippStsNoErr;
}

// Fills `count` pixels at dst with the pixel at `pixel`.
template <int PixelBytes>
void FillPixels(unsigned char* dst, const unsigned char* pixel, int count) {
    // A single-byte pixel is a plain byte fill. A count of 0 writes nothing, which is the case for
    // a border of width 0.
    if constexpr (PixelBytes == 1) {
        std::memset(dst, *pixel, size_t(count));
    } else {
        uint32_t value;
        // The pixel is copied into a uint32_t and back with memcpy, so neither pointer needs
        // 4-byte alignment.
        std::memcpy(&value, pixel, 4);
        for (int i = 0; i < count; ++i) {
            std::memcpy(dst + size_t(i) * 4, &value, 4);
        }
    }
}

template <int PixelBytes>
int CopyReplicateBorder(const unsigned char* src, int srcStep, IppiSize srcRoi, unsigned char* dst,
                        int dstStep, IppiSize dstRoi, int top, int left) {
    const int status = CheckArgs(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left, PixelBytes);
    if (status != ippStsNoErr) {
        return status;
    }
    // Byte offset of the region inside dst. For example, top 2, left 3, dstStep 100 and 4-byte
    // pixels give 2*100 + 3*4 = 212.
    const intptr_t regionOffset = intptr_t(top) * dstStep + intptr_t(left) * PixelBytes;
    // When src is already the region inside dst with the same step, the region bytes are in place,
    // and only the borders are written.
    const bool inPlace = src == dst + regionOffset && srcStep == dstStep;
    // Border widths are never negative after CheckArgs. For example, a destination width of 10,
    // left 3 and source width 5 give right = 2.
    const int right = dstRoi.width - left - srcRoi.width;
    const int bottom = dstRoi.height - top - srcRoi.height;
    const size_t regionRowBytes = size_t(srcRoi.width) * PixelBytes;
    const size_t dstRowBytes = size_t(dstRoi.width) * PixelBytes;

    // The region's rows, each widened by its first and last pixel.
    for (int y = 0; y < srcRoi.height; ++y) {
        unsigned char* row = dst + intptr_t(top + y) * dstStep;
        unsigned char* region = row + intptr_t(left) * PixelBytes;
        if (!inPlace) {
            std::memcpy(region, src + intptr_t(y) * srcStep, regionRowBytes);
        }
        // This must follow the memcpy above, because it reads the region's first pixel from dst
        // rather than from src.
        FillPixels<PixelBytes>(row, region, left);
        // The right border repeats the region's last pixel, read from the row just written.
        FillPixels<PixelBytes>(region + regionRowBytes, region + regionRowBytes - PixelBytes,
                               right);
    }
    // Rows above and below repeat the first and last widened row.
    const unsigned char* firstRow = dst + intptr_t(top) * dstStep;
    // Each of these rows copies the first widened row, which is complete only once the loop above
    // has run; this ordering is what fills the corners.
    for (int y = 0; y < top; ++y) {
        std::memcpy(dst + intptr_t(y) * dstStep, firstRow, dstRowBytes);
    }
    const unsigned char* lastRow = dst + intptr_t(top + srcRoi.height - 1) * dstStep;
    // Bottom rows are written after the region's rows, starting just below the last one.
    for (int y = 0; y < bottom; ++y) {
        std::memcpy(dst + intptr_t(top + srcRoi.height + y) * dstStep, lastRow, dstRowBytes);
    }
    return ippStsNoErr;
}

} // namespace

int ippiCopyReplicateBorder_8u_C4R_generic(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                           unsigned char* dst, int dstStep, IppiSize dstRoi,
                                           int topBorderHeight, int leftBorderWidth) {
    return CopyReplicateBorder<4>(src, srcStep, srcRoi, dst, dstStep, dstRoi, topBorderHeight,
                                  leftBorderWidth);
}

int ippiCopyReplicateBorder_8u_C1R_generic(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                           unsigned char* dst, int dstStep, IppiSize dstRoi,
                                           int topBorderHeight, int leftBorderWidth) {
    return CopyReplicateBorder<1>(src, srcStep, srcRoi, dst, dstStep, dstRoi, topBorderHeight,
                                  leftBorderWidth);
}

int ippiCopyReplicateBorder_8u_C4R(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                   unsigned char* dst, int dstStep, IppiSize dstRoi,
                                   int topBorderHeight, int leftBorderWidth) {
    return g_kernelSlots.copyReplicateBorder_8u_C4R(src, srcStep, srcRoi, dst, dstStep, dstRoi,
                                                    topBorderHeight, leftBorderWidth);
}

int ippiCopyReplicateBorder_8u_C1R(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                   unsigned char* dst, int dstStep, IppiSize dstRoi,
                                   int topBorderHeight, int leftBorderWidth) {
    return g_kernelSlots.copyReplicateBorder_8u_C1R(src, srcStep, srcRoi, dst, dstStep, dstRoi,
                                                    topBorderHeight, leftBorderWidth);
}

} // namespace veltrane::ipp
