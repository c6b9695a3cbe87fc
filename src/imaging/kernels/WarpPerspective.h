// The perspective warp of 8-bit four-channel images (our own implementation of the
// imaging library's primitive of this name) with its processor variants. The public,
// unsuffixed ippiWarpPerspective_8u_C4R lives in KernelSlots.h and calls one of these
// through the kernel table; all of them answer the same bytes for the same input.
//
// Geometry. Pixel (i, j) has its centre at the point (i, j) in both images. `coeffs`
// maps a source point (u, v) to the destination point
//   X = (c00 u + c01 v + c02) / (c20 u + c21 v + c22),  Y likewise with row 1,
// as ippiGetPerspectiveTransform computes it: srcRoi's top-left, top-right,
// bottom-right and bottom-left corner pixels land on quad[0..3]. An identity quad
// {0,0}, {w-1,0}, {w-1,h-1}, {0,h-1} therefore copies the source exactly. The source
// region is srcRoi intersected with the srcSize image; `src` points at that image's
// pixel (0, 0) and `dst` at the destination's pixel (0, 0).
//
// Which pixels are written. The quadrilateral is the image of the source region's four
// corner pixels (a corner coordinate within about a millionth of a pixel of a whole
// number is taken as that whole number, so rounding in the coefficients cannot move an
// edge across a pixel centre). It is clipped to dstRoi (ClipPolygonToRect), and every
// destination pixel whose centre lies inside the clipped polygon or exactly on its
// boundary is written: for each row y the span runs from ceil of the leftmost to floor of
// the rightmost point where the row meets the polygon, an edge from vertex a to b meeting
// row y at a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y) (the expression the edge smoothing
// uses; multiplying before dividing makes a crossing that is a whole number come out
// exactly whole for whole-number corners, so such a pixel is drawn and not blended).
// Every other pixel is left untouched; nothing outside dstRoi is ever written.
//
// Sampling (bilinear, fixed point), in the same operations in every variant:
//   - The inverse map (the adjugate of coeffs, scaled by a power of two) gives the
//     homogeneous source position (U, V, W) of destination pixel (x, y) in double
//     precision. Its first two rows are pre-scaled by 128 and offset by half of the
//     third, so that U / W is the source column in 1/128 pixels plus one half (V / W the
//     row likewise). Along a span the three are carried in four interleaved lanes, pixel
//     xBegin + 4j + m taking lane m after j additions of four columns' change.
//   - r = 1 / W, then U * r (one division per pixel) is clamped to the source region's
//     first..last column (samples beyond the region repeat its edge pixels; a NaN takes
//     the last column) and truncated: fu, the column in 1/128 pixels rounded to nearest.
//     fv likewise.
//   - The 2x2 footprint starts at column xi = min(fu >> 7, last - 1) (the region's column
//     when it is one pixel wide), fx = fu - 128 * xi in 0..128; yi, fy likewise. Each
//     channel is
//       (p00 (128-fx)(128-fy) + p01 fx (128-fy) + p10 (128-fx) fy + p11 fx fy + 8192) >> 14,
//     the exact weighted sum rounded half up. A position on a whole pixel reads that pixel
//     alone.
//
// `interpolation` must be WarpLinear, optionally with WarpSmoothEdge; with that bit the
// slanted edges are smoothed after drawing (SmoothWarpEdges over dstRoi).
//
// Answers ippStsNoErr (also when the quadrilateral misses dstRoi: nothing drawn) or,
// before writing any pixel:
//   ippStsNullPtrErr        src, dst or coeffs null;
//   ippStsSizeErr           a width or height below 1 (srcSize, srcRoi, dstRoi), or
//                           srcSize beyond 2^23 pixels a side;
//   ippStsRectErr           dstRoi with a negative origin or reaching beyond INT_MAX;
//   ippStsStepErr           srcStep below 4 * srcSize.width, or dstStep below
//                           4 * (dstRoi.x + dstRoi.width);
//   ippStsWrongIntersectRoi srcRoi does not meet the source image;
//   ippStsInterpolationErr  any other interpolation;
//   ippStsCoeffErr          coefficients not finite or singular, a denominator that is
//                           zero or changes sign over the source region (the image would
//                           not be a bounded quadrilateral), or a corner that lands beyond
//                           kMaxWarpCoordinate.
#pragma once

#include "imaging/kernels/IppTypes.h"

// The mapped warp: the warp of a source whose texels are read through a colour map
// (ColourMap.h) as the sampling reads them: blue, green and red through map.table, alpha
// as it is. The bytes are those of warping a copy of the source made by MapColour_8u_C4R,
// without making the copy, so a face drawn much smaller than its picture costs its own
// pixels rather than the picture's. The public entry, WarpPerspectiveMapped_8u_C4R, lives
// in KernelSlots.h.

namespace veltrane::ipp {

// The warp mode word.
constexpr int WarpLinear = 2;                    // bilinear sampling
constexpr int WarpSmoothEdge = int(0x80000000u); // smooth the slanted edges afterwards

int ippiWarpPerspective_8u_C4R_generic(const unsigned char* src, IppiSize srcSize, int srcStep,
                                       IppiRect srcRoi, unsigned char* dst, int dstStep,
                                       IppiRect dstRoi, const double coeffs[3][3],
                                       int interpolation);
int ippiWarpPerspective_8u_C4R_sse2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation);
int ippiWarpPerspective_8u_C4R_avx2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation);
struct ColourMap;

int ippiWarpPerspectiveMapped_8u_C4R_generic(const unsigned char* src, IppiSize srcSize,
                                             int srcStep, IppiRect srcRoi, unsigned char* dst,
                                             int dstStep, IppiRect dstRoi,
                                             const double coeffs[3][3], int interpolation,
                                             const ColourMap& map);
int ippiWarpPerspectiveMapped_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                            IppiRect srcRoi, unsigned char* dst, int dstStep,
                                            IppiRect dstRoi, const double coeffs[3][3],
                                            int interpolation, const ColourMap& map);
int ippiWarpPerspective_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                      IppiRect srcRoi, unsigned char* dst, int dstStep,
                                      IppiRect dstRoi, const double coeffs[3][3],
                                      int interpolation);

// The AVX-512 variants above take the byte-permute (VBMI) code where the processor has it;
// these two keep to the foundation, byte/word, doubleword/quadword and vector-length sets
// whatever the processor, so that tests can compare both paths with the generic code.
int ippiWarpPerspective_8u_C4R_avx512bw(const unsigned char* src, IppiSize srcSize, int srcStep,
                                        IppiRect srcRoi, unsigned char* dst, int dstStep,
                                        IppiRect dstRoi, const double coeffs[3][3],
                                        int interpolation);
int ippiWarpPerspectiveMapped_8u_C4R_avx512bw(const unsigned char* src, IppiSize srcSize,
                                              int srcStep, IppiRect srcRoi, unsigned char* dst,
                                              int dstStep, IppiRect dstRoi,
                                              const double coeffs[3][3], int interpolation,
                                              const ColourMap& map);

} // namespace veltrane::ipp
