// Shared by the row and column filters of every processor variant.
//
// The helpers defined here are `static inline` on purpose: each variant file compiles its
// own copy with its own instruction set, so no copy built for AVX2 can be picked by the
// linker for the generic code (as it may be at -O0, where nothing is inlined).
#pragma once

#include "imaging/kernels/IppTypes.h"

#include <cstdint>

namespace veltrane::ipp {

// The argument test of Filter.h: ippStsNoErr when the filter may run.
int CheckFilterArgs(const unsigned char* src, int srcStep, const unsigned char* dst, int dstStep,
                    IppiSize dstRoi, const int* kernel, int kernelSize, int anchor, int divisor);

// A tent kernel of n taps is box(a) convolved with box(b), a = (n + 1) / 2, b = n + 1 - a:
//   T(r) = sum over i < a of B(r + i),   B(r) = sum over j < b of x(r + j).
// Stepping the window by one: T(r + 1) = T(r) + D(r) with D(r) = B(r + a) - B(r), and
//   D(r + 1) = D(r) + x(r + n + 1) - x(r + a) - x(r + b) + x(r),
// so each output costs four reads, whatever n.
struct TentShape {
    int a;
    int b;
};

// Whether kernel[0..n-1] is exactly the tent 1, 2, ..., rising to the middle and mirrored.
bool IsTentKernel(const int* kernel, int n);
TentShape TentShapeOf(int n);

// Rounds and saturates one filtered sum: 0 when s < 0, else min(255, (s + d / 2) / d).
static inline unsigned char RoundFiltered(int32_t s, int32_t divisor) {
    if (s < 0) {
        return 0;
    }
    const int32_t q = (s + divisor / 2) / divisor;
    return static_cast<unsigned char>(q > 255 ? 255 : q);
}

// Largest (s + divisor / 2) any sum can reach: 255 * sum of |k| + divisor / 2.
int64_t FilterSumBound(const int* kernel, int n, int divisor);

// The SIMD tent paths have two forms. The narrow one divides with a single-precision
// reciprocal, exact only while every s + d/2 stays below 2^22 (the argument is at the top
// of Filter_sse2.cpp). The wide one keeps its sums in 32-bit integers and divides in double
// precision, exact for every sum the argument check lets through; it takes the tents whose
// sums reach 2^22, the glow's kernels of about 256 taps and more (tall and 4K frames), at
// a little more work per pixel but still independent of n.
constexpr int64_t kExactFloatLimit = int64_t(1) << 22;

// A variant's tent paths. `narrow` runs the tents whose rounded sums stay below `narrowLimit`,
// `wide` every other tent; both take the arguments already checked.
template <typename Fn> struct TentPaths {
    Fn narrow;
    int64_t narrowLimit;
    Fn wide;
};

using TentFilterFn = void (*)(const unsigned char* src, int srcStep, unsigned char* dst,
                              int dstStep, IppiSize roi, int n, int anchor, int divisor);
using GeneralFilterFn = int (*)(const unsigned char* src, int srcStep, unsigned char* dst,
                                int dstStep, IppiSize roi, const int* kernel, int n, int anchor,
                                int divisor);

// The entry every variant shares: checks the arguments, runs the tent paths for a tent
// kernel, and hands every other kernel to `general`.
int FilterByShape(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                  IppiSize roi, const int* kernel, int n, int anchor, int divisor,
                  const TentPaths<TentFilterFn>& tent, GeneralFilterFn general);

// Where a column filter finds row r of its reach (r = 0 is the row `anchor` above the roi's
// first row): at base + clamp(r + offset, 0, last) * step. The plain filters read every row
// of the reach where it lies (offset 0, last the reach's last row: nothing is clamped); the
// replicating filter reads a source of fewer rows and repeats its first and last.
struct SourceRows {
    const unsigned char* base;
    intptr_t step;
    int64_t offset;
    int64_t last;
};

// Row r of the reach (a free function: a member would have external linkage).
static inline const unsigned char* RowOf(const SourceRows& rows, int r) {
    const int64_t at = r + rows.offset;
    return rows.base + (at < 0 ? 0 : at > rows.last ? rows.last : at) * rows.step;
}

// The rows of the plain column filters: the reach around an roi of `height` rows at src.
static inline SourceRows PlainSourceRows(const unsigned char* src, int srcStep, int height, int n,
                                         int anchor) {
    return SourceRows{src - intptr_t(anchor) * srcStep, srcStep, 0, int64_t(height) + n - 2};
}

// A variant's tent column path over any source rows; the arguments are already checked.
using ColumnTentRowsFn = void (*)(const SourceRows& rows, unsigned char* dst, int dstStep,
                                  IppiSize roi, int n, int divisor);

// The replicating column filter's entry every variant shares: checks the arguments as
// FilterByShape does (and srcRows >= 1), runs the tent paths for a tent kernel and the
// generic direct sum for every other kernel.
int FilterColumnReplicateByShape(const unsigned char* src, int srcStep, int srcRows,
                                 unsigned char* dst, int dstStep, IppiSize roi, int roiTop,
                                 const int* kernel, int n, int anchor, int divisor,
                                 const TentPaths<ColumnTentRowsFn>& tent);

void FilterColumnTentRows_generic(const SourceRows& rows, unsigned char* dst, int dstStep,
                                  IppiSize roi, int n, int divisor);

// The two generic paths, exposed so that tests can hold them against each other. They
// take the arguments already checked.
void FilterColumnTent_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                              int dstStep, IppiSize roi, int n, int anchor, int divisor);
void FilterColumnDirect_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                int dstStep, IppiSize roi, const int* kernel, int n, int anchor,
                                int divisor);
void FilterRowTent_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                           IppiSize roi, int n, int anchor, int divisor);
void FilterRowDirect_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize roi, const int* kernel, int n, int anchor, int divisor);

} // namespace veltrane::ipp
