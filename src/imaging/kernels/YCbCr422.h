// Conversions between 4:2:2 video and 3-byte RGB, ITU-R BT.601 video range (Y 16..235,
// Cb and Cr 16..240). Our own implementation of the primitives.
//
// 4:2:2 layout (two bytes per pixel): a pixel pair 2k, 2k+1 is stored as the four bytes
// Y(2k), Cb, Y(2k+1), Cr; both pixels of the pair share Cb and Cr. RGB layout: R, G, B.
//
// Video to RGB, exact integer arithmetic (>> is an arithmetic shift, a floor):
//   c = Y - 16, d = Cb - 128, e = Cr - 128
//   R = clamp((298 c + 409 e + 128) >> 8)
//   G = clamp((298 c - 100 d - 208 e + 128) >> 8)
//   B = clamp((298 c + 516 d + 128) >> 8)          clamp to 0..255
//
// RGB to video:
//   Y  = ((66 R + 129 G + 25 B + 128) >> 8) + 16                        per pixel
//   Cb = ((-38 Rs - 74 Gs + 112 Bs + 256) >> 9) + 128                   per pair
//   Cr = ((112 Rs - 94 Gs - 18 Bs + 256) >> 9) + 128
// where Rs, Gs, Bs are the sums of the pair's two pixels, so the pair's chroma is that of
// its average colour, rounded. No clamping is needed: Y stays in 16..235, Cb and Cr in
// 16..240.
//
// An odd width leaves one pixel without a partner at the end of each row. It holds
// Y and Cb only (its Cr would lie outside the row): to RGB it is converted with Cr = 128;
// from RGB its Y and its own Cb = ((-38 R - 74 G + 112 B + 128) >> 8) + 128 are written.
// Nothing outside roi.width pixels of a row is ever read or written.
//
// Both answer ippStsNullPtrErr for a null pointer, ippStsSizeErr for a width or height
// below 1 and ippStsStepErr for a step too small for its row.
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

int ippiYCbCr422ToRGB_8u_C2C3R(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize roi);
int ippiRGBToYCbCr422_8u_C3C2R(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize roi);

// The shared argument checks of every variant: null pointers, sizes below 1, and steps
// too small for a row of roi.width pixels of the given sizes.
int CheckConversionArgs(const unsigned char* src, int srcStep, int srcPixelBytes,
                        const unsigned char* dst, int dstStep, int dstPixelBytes, IppiSize roi);

int ippiYCbCr422ToRGB_8u_C2C3R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                       int dstStep, IppiSize roi);
int ippiRGBToYCbCr422_8u_C3C2R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                       int dstStep, IppiSize roi);
int ippiYCbCr422ToRGB_8u_C2C3R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize roi);
int ippiRGBToYCbCr422_8u_C3C2R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize roi);

} // namespace veltrane::ipp
