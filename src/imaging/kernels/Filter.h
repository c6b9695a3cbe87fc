// One-dimensional row and column filters over 4-byte pixels whose first three bytes
// (blue, green, red) are filtered and whose fourth (alpha) is left alone. Our own
// implementation of the primitives.
//
// For a kernel k of n taps, anchor a and divisor d, destination pixel (x, y) is, for each
// of the three colour bytes c:
//   column filter: s = sum over j = 0..n-1 of k[n-1-j] * src(x, y - a + j)
//   row filter:    s = sum over j = 0..n-1 of k[n-1-j] * src(x - a + j, y)
//   dst = 0 when s < 0, else min(255, (s + d / 2) / d)   (integer division, d / 2 floored)
// that is, a convolution (the kernel is applied reversed; a symmetric kernel reads the
// same either way) rounded half up and saturated. Source row y of the column filter is
// src + y * srcStep, so the filter reads the a rows above and the n - 1 - a rows below
// the roi; the row filter reads a pixels to the left and n - 1 - a to the right. The
// caller provides those margins (typically by border replication). The alpha byte of
// every destination pixel keeps its value; nothing outside dstRoi is written. Source and
// destination must not overlap.
//
// Arguments: dstRoi is the size of the destination (and of the source area centred on
// it); kernel holds n = kernelSize taps (kernelSize >= 1); anchor is 0..n-1; divisor >= 1.
// So that every sum fits in 32 bits, 255 * (sum of |k[i]|) + divisor / 2 must not exceed
// 2^31 - 1.
// Errors: ippStsNullPtrErr (src, dst or kernel null), ippStsSizeErr (a width or height
// below 1), ippStsStepErr (a step below dstRoi.width * 4), ippStsKernelErr (kernelSize < 1
// or the sum limit exceeded), ippStsAnchorErr, ippStsDivisorErr. Nothing is written on
// an error.
//
// A tent kernel 1, 2, ..., m, ..., 2, 1 (k[i] = i + 1 rising to the middle, then mirrored:
// k[i] = k[n-1-i]) is the convolution of two box filters and is summed with running sums,
// in time independent of n; every other kernel takes the direct sum. Both give the same
// bytes.
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

int ippiFilterColumn_8u_AC4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize dstRoi, const int* kernel, int kernelSize, int yAnchor,
                             int divisor);
int ippiFilterRow_8u_AC4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                          IppiSize dstRoi, const int* kernel, int kernelSize, int xAnchor,
                          int divisor);

// The column filter over a source of only `srcRows` rows (src is the first), the rows the
// kernel reaches beyond them taken as copies of the nearest: destination row y of the roi
// reads source rows clamp(roiTop + y - anchor + j, 0, srcRows - 1). roiTop may lie outside
// the source. It is the plain column filter over the source with its first and last rows
// replicated outward, without building that copy. Arguments and errors as for the plain
// filter, and ippStsSizeErr for srcRows < 1.
int FilterColumnReplicate_8u_AC4R(const unsigned char* src, int srcStep, int srcRows,
                                  unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                  const int* kernel, int kernelSize, int yAnchor, int divisor);

int FilterColumnReplicate_8u_AC4R_generic(const unsigned char* src, int srcStep, int srcRows,
                                          unsigned char* dst, int dstStep, IppiSize dstRoi,
                                          int roiTop, const int* kernel, int kernelSize,
                                          int yAnchor, int divisor);
int FilterColumnReplicate_8u_AC4R_sse2(const unsigned char* src, int srcStep, int srcRows,
                                       unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                       const int* kernel, int kernelSize, int yAnchor, int divisor);
int FilterColumnReplicate_8u_AC4R_avx2(const unsigned char* src, int srcStep, int srcRows,
                                       unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                       const int* kernel, int kernelSize, int yAnchor, int divisor);
int FilterColumnReplicate_8u_AC4R_avx512(const unsigned char* src, int srcStep, int srcRows,
                                         unsigned char* dst, int dstStep, IppiSize dstRoi,
                                         int roiTop, const int* kernel, int kernelSize, int yAnchor,
                                         int divisor);

int ippiFilterColumn_8u_AC4R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                     int dstStep, IppiSize dstRoi, const int* kernel,
                                     int kernelSize, int yAnchor, int divisor);
int ippiFilterRow_8u_AC4R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int xAnchor, int divisor);
int ippiFilterColumn_8u_AC4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int yAnchor, int divisor);
int ippiFilterRow_8u_AC4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                               int xAnchor, int divisor);
int ippiFilterColumn_8u_AC4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int yAnchor, int divisor);
int ippiFilterRow_8u_AC4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                               int xAnchor, int divisor);
int ippiFilterColumn_8u_AC4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                    int yAnchor, int divisor);
int ippiFilterRow_8u_AC4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst,
                                 int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                 int xAnchor, int divisor);

} // namespace veltrane::ipp
