// Scaling a region of 4-byte pixels. Our own implementation of the primitive.
//
// The source region srcRoi (clipped to the srcSize image) is scaled by xFactor and
// yFactor onto the dstRoiSize pixels at dst; every destination pixel is written. The
// centre of destination pixel (dx, dy) maps to the source point
//   sx = (dx + 0.5) / xFactor - 0.5,  sy = (dy + 0.5) / yFactor - 0.5
// relative to the region's top-left pixel, and source pixels outside the region take
// the value of its nearest edge pixel. All four bytes are treated alike.
//
//   ResizeNearest (1): the pixel at (floor((dx + 0.5) / xFactor), floor((dy + 0.5) / yFactor)).
//   ResizeLinear (2):  x0 = floor(sx), fx = sx - x0, weights wx1 = round(fx * 128),
//                      wx0 = 128 - wx1 on columns x0 and x0 + 1; likewise wy on rows.
//   ResizeCubic (4):   Catmull-Rom (a = -0.5) on columns x0 - 1 .. x0 + 2 and rows
//                      y0 - 1 .. y0 + 2, each weight rounded to 1/128 and the rounding
//                      residue added to the larger of the two middle weights so that the
//                      four weights sum to exactly 128.
// Linear and cubic are computed as exact integers, rows first:
//   v(x) = sum over j of wy[j] * src(x, row j)
//   dst  = clamp((sum over i of wx[i] * v(column i) + 8192) >> 14, 0, 255)
// (>> an arithmetic shift). The weights depend only on the factors and the positions, so
// every processor variant computes the same bytes.
//
// Errors: ippStsNullPtrErr (src or dst null), ippStsSizeErr (a size or the region below
// 1 pixel), ippStsWrongIntersectRoi (the region does not meet the image), ippStsStepErr
// (a step too small for its row), ippStsResizeFactorErr (a factor that is not a finite
// positive number), ippStsInterpolationErr (any other interpolation code),
// ippStsNoMemErr (the work rows could not be allocated). Nothing is written on an error.
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

constexpr int ResizeNearest = 1;
constexpr int ResizeLinear = 2;
constexpr int ResizeCubic = 4;

int ippiResize_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                      unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                      double yFactor, int interpolation);

int ippiResize_8u_C4R_generic(const unsigned char* src, IppiSize srcSize, int srcStep,
                              IppiRect srcRoi, unsigned char* dst, int dstStep, IppiSize dstRoiSize,
                              double xFactor, double yFactor, int interpolation);
int ippiResize_8u_C4R_sse2(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                           unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                           double yFactor, int interpolation);

} // namespace veltrane::ipp
