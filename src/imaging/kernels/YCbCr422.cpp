/*
 * Converts 8-bit images between packed 4:2:2 YCbCr and 3-byte RGB using fixed-point integer
 * arithmetic. In the packed form each two pixels take four bytes, Y0 Cb Y1 Cr, so one chroma pair
 * is shared by two lumas. Both generic converters first check their arguments with
 * CheckConversionArgs. They then walk the rows by their byte steps, convert pixels two at a time,
 * and treat an odd last pixel on its own. The exported entry points only forward to the functions
 * held in g_kernelSlots.
 */
#include "imaging/kernels/YCbCr422.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <algorithm>
#include <cstdint>

namespace veltrane::ipp {

namespace {

unsigned char Clamp255(int v) {
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

// One pixel from its luma and its pair's chroma (already offset: d = Cb - 128, e = Cr - 128).
void VideoToRgb(int y, int d, int e, unsigned char* rgb) {
    // c folds in the luma offset and the +128 that rounds the final shift by 8; for example y =
    // 235 with d = e = 0 gives c = 65390, and 65390 >> 8 = 255 on every channel.
    const int c = 298 * (y - 16) + 128;
    rgb[0] = Clamp255((c + 409 * e) >> 8);
    rgb[1] = Clamp255((c - 100 * d - 208 * e) >> 8);
    rgb[2] = Clamp255((c + 516 * d) >> 8);
}

// White (255, 255, 255) gives (220 * 255 + 128) >> 8 = 219, plus 16 = 235, so the result stays in
// the video range 16..235.
int Luma(const unsigned char* rgb) {
    return ((66 * rgb[0] + 129 * rgb[1] + 25 * rgb[2] + 128) >> 8) + 16;
}

} // namespace

int CheckConversionArgs(const unsigned char* src, int srcStep, int srcPixelBytes,
                        const unsigned char* dst, int dstStep, int dstPixelBytes, IppiSize roi) {
    if (src == nullptr || dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (roi.width < 1 || roi.height < 1) {
        return ippStsSizeErr;
    }
    // Width is widened to 64 bits so width times bytes per pixel cannot overflow int; each step
    // must cover a full row of pixels.
    if (srcStep < int64_t(roi.width) * srcPixelBytes ||
        dstStep < int64_t(roi.width) * dstPixelBytes) {
        return ippStsStepErr;
    }
    return ippStsNoErr;
}

int ippiYCbCr422ToRGB_8u_C2C3R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                       int dstStep, IppiSize roi) {
    const int status = CheckConversionArgs(src, srcStep, 2, dst, dstStep, 3, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int row = 0; row < roi.height; ++row) {
        const unsigned char* s = src + intptr_t(row) * srcStep;
        unsigned char* d = dst + intptr_t(row) * dstStep;
        int x = 0;
        for (; x + 2 <= roi.width; x += 2, s += 4, d += 6) {
            const int cb = s[1] - 128;
            const int cr = s[3] - 128;
            VideoToRgb(s[0], cb, cr, d);
            VideoToRgb(s[2], cb, cr, d + 3);
        }
        if (x < roi.width) {
            VideoToRgb(s[0], s[1] - 128, 0, d); // unpaired last pixel: no Cr of its own
        }
    }
    return ippStsNoErr;
}

int ippiRGBToYCbCr422_8u_C3C2R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                       int dstStep, IppiSize roi) {
    const int status = CheckConversionArgs(src, srcStep, 3, dst, dstStep, 2, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int row = 0; row < roi.height; ++row) {
        const unsigned char* s = src + intptr_t(row) * srcStep;
        unsigned char* d = dst + intptr_t(row) * dstStep;
        int x = 0;
        // r, g and b hold the sums of two pixels, so adding 256 and shifting by 9 averages the
        // pair's chroma and rounds it; Cb goes to d[1] and Cr to d[3].
        for (; x + 2 <= roi.width; x += 2, s += 6, d += 4) {
            const int r = s[0] + s[3];
            const int g = s[1] + s[4];
            const int b = s[2] + s[5];
            d[0] = static_cast<unsigned char>(Luma(s));
            d[1] = static_cast<unsigned char>(((-38 * r - 74 * g + 112 * b + 256) >> 9) + 128);
            d[2] = static_cast<unsigned char>(Luma(s + 3));
            d[3] = static_cast<unsigned char>(((112 * r - 94 * g - 18 * b + 256) >> 9) + 128);
        }
        if (x < roi.width) {
            d[0] = static_cast<unsigned char>(Luma(s));
            // With only one pixel left, its own Cb is computed with the unsummed scale (add 128,
            // shift by 8), and only the Y and Cb bytes are written.
            d[1] = static_cast<unsigned char>(((-38 * s[0] - 74 * s[1] + 112 * s[2] + 128) >> 8) +
                                              128);
        }
    }
    return ippStsNoErr;
}

int ippiYCbCr422ToRGB_8u_C2C3R(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize roi) {
    return g_kernelSlots.yCbCr422ToRGB_8u_C2C3R(src, srcStep, dst, dstStep, roi);
}

int ippiRGBToYCbCr422_8u_C3C2R(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize roi) {
    return g_kernelSlots.rgbToYCbCr422_8u_C3C2R(src, srcStep, dst, dstStep, roi);
}

} // namespace veltrane::ipp
