/*
 * Generic row and column filters over the three colour bytes of 4-byte pixels, plus the entries
 * that route each call. Every _generic entry goes through FilterByShape or
 * FilterColumnReplicateByShape, which run CheckFilterArgs first and then choose by kernel shape: a
 * tent kernel takes the running-sum path, any other kernel the direct sum. The column paths reach
 * rows only through SourceRows and RowOf, so one tent routine serves both the plain filter, where
 * no row is clamped, and the replicating one, where rows past the source repeat its first or last.
 * Byte 3 of each pixel is never written.
 */
#include "imaging/kernels/Filter.h"

#include "imaging/kernels/FilterInternal.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <algorithm>
#include <cstdlib>

namespace veltrane::ipp {

// Adds the tap magnitudes in 64 bits and scales by the largest byte value, 255. For kernel 1, 2, 1
// and divisor 4, absSum is 4 and the result is 255 * 4 + 2 = 1022. Each tap is widened before
// llabs, so INT_MIN cannot overflow. The early stop still leaves the result above INT32_MAX
// whenever the true bound is.
int64_t FilterSumBound(const int* kernel, int n, int divisor) {
    int64_t absSum = 0;
    for (int i = 0; i < n; ++i) {
        absSum += std::llabs(kernel[i]);
        if (absSum > INT32_MAX) {
            break; // already too large; stop before the sum itself could overflow
        }
    }
    // After the early stop absSum is below 2^32, so the product stays far inside int64.
    return 255 * absSum + divisor / 2;
}

// The checks run in a fixed order and the first failure is the answer: a null pointer is reported
// before a bad size, a bad size before a bad step, and so on down to the sum bound, which is
// tested last because it reads the kernel.
int CheckFilterArgs(const unsigned char* src, int srcStep, const unsigned char* dst, int dstStep,
                    IppiSize dstRoi, const int* kernel, int kernelSize, int anchor, int divisor) {
    if (src == nullptr || dst == nullptr || kernel == nullptr) {
        return ippStsNullPtrErr;
    }
    if (dstRoi.width < 1 || dstRoi.height < 1) {
        return ippStsSizeErr;
    }
    // Widened to 64 bits so width * 4 cannot overflow: a width of 600,000,000 gives 2,400,000,000,
    // which no int step can reach, so it fails here instead of wrapping.
    if (srcStep < int64_t(dstRoi.width) * 4 || dstStep < int64_t(dstRoi.width) * 4) {
        return ippStsStepErr;
    }
    if (kernelSize < 1) {
        return ippStsKernelErr;
    }
    if (anchor < 0 || anchor >= kernelSize) {
        return ippStsAnchorErr;
    }
    if (divisor < 1) {
        return ippStsDivisorErr;
    }
    // With this bound every |s| is at most 255 * sum |k|, so the int32 sums in both paths and the
    // s + divisor / 2 of RoundFiltered never overflow.
    if (FilterSumBound(kernel, kernelSize, divisor) > INT32_MAX) {
        return ippStsKernelErr;
    }
    return ippStsNoErr;
}

// Splits n taps into the two box widths, with a + b = n + 1: n = 5 gives a = 3, b = 3 (1, 2, 3, 2,
// 1); n = 4 gives a = 2, b = 3 (1, 2, 2, 1).
TentShape TentShapeOf(int n) {
    const int a = (n + 1) / 2;
    return TentShape{a, n + 1 - a};
}

// Compares against the exact integers, so a scaled tent such as 2, 4, 2, or any other shape, goes
// to the direct sum. For n = 4, half = 2 and the expected taps are 1, 2, 2, 1; n = 1 expects just
// 1.
bool IsTentKernel(const int* kernel, int n) {
    const int half = (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
        const int expected = i < half ? i + 1 : n - i;
        if (kernel[i] != expected) {
            return false;
        }
    }
    return true;
}

namespace {

// Columns are processed in strips so that the running sums of a strip stay on the stack
// and the four source rows each output reads are walked in order.
constexpr int kStripPixels = 64;
// One running sum per colour byte of a strip: 64 pixels times blue, green and red gives 192
// entries each for t and d.
constexpr int kStripValues = kStripPixels * 3;

// Multiplies in intptr_t so row * step does not overflow int on tall images or large steps; a
// negative row moves back from base.
template <typename Byte> inline Byte* RowAt(Byte* base, int step, int row) {
    return base + intptr_t(row) * step;
}

} // namespace

// Works on one strip of up to 64 pixels at a time. For each colour value it forms T of the first
// window directly, weighting tap j by min(j + 1, a, b, n - j), and sets D to B(a) - B(0). Then,
// per output row, it writes the rounded T, adds D to T, and updates D from four rows. Reads stay
// inside reach rows 0 to height + n - 2, the last row PlainSourceRows allows.
void FilterColumnTentRows_generic(const SourceRows& rows, unsigned char* dst, int dstStep,
                                  IppiSize roi, int n, int divisor) {
    const TentShape tent = TentShapeOf(n);
    int32_t t[kStripValues];
    int32_t d[kStripValues];
    for (int x0 = 0; x0 < roi.width; x0 += kStripPixels) {
        const int w = std::min(kStripPixels, roi.width - x0);
        const intptr_t offset = intptr_t(x0) * 4;
        // Window 0 directly: T by the tent weights, D = B(a) - B(0).
        for (int i = 0; i < w * 3; ++i) {
            // Value i of the strip is pixel i / 3, byte i % 3, so the alpha byte is skipped: i = 7
            // lands on pixel 2, byte 1, at offset + 9.
            const intptr_t byte = offset + (i / 3) * 4 + i % 3;
            int32_t sum = 0;
            for (int j = 0; j < n; ++j) {
                // For n = 4 (a = 2, b = 3) the weights come out 1, 2, 2, 1, the tent itself.
                const int weight = std::min({j + 1, tent.a, tent.b, n - j});
                sum += weight * RowOf(rows, j)[byte];
            }
            t[i] = sum;
            int32_t delta = 0;
            // D(0) reads up to reach row a + b - 1 = n, but with one output row the reach ends at
            // row n - 1, so D is left at zero and unused.
            if (roi.height > 1) {
                for (int j = 0; j < tent.b; ++j) {
                    delta += RowOf(rows, tent.a + j)[byte] - RowOf(rows, j)[byte];
                }
            }
            d[i] = delta;
        }
        for (int y = 0; y < roi.height; ++y) {
            unsigned char* out = RowAt(dst, dstStep, y) + offset;
            for (int i = 0; i < w * 3; ++i) {
                // For taps 1, 2, 1, divisor 4 and bytes 10, 20, 30: T = 10 + 40 + 30 = 80, written
                // as (80 + 2) / 4 = 20.
                out[(i / 3) * 4 + i % 3] = RoundFiltered(t[i], divisor);
            }
            // No T is needed after the last row, so neither T nor D is advanced past it.
            if (y + 1 >= roi.height) {
                break;
            }
            for (int i = 0; i < w * 3; ++i) {
                t[i] += d[i];
            }
            // D(y + 1) reads reach row y + n + 1. It is only needed when a row y + 2 remains, so
            // the highest row read is height + n - 2, the reach's last.
            if (y + 2 >= roi.height) {
                continue;
            }
            // D(r + 1) from the rows r, r + a, r + b and r + n + 1 of window y.
            const unsigned char* r0 = RowOf(rows, y) + offset;
            const unsigned char* ra = RowOf(rows, y + tent.a) + offset;
            const unsigned char* rb = RowOf(rows, y + tent.b) + offset;
            const unsigned char* rn = RowOf(rows, y + n + 1) + offset;
            for (int i = 0; i < w * 3; ++i) {
                const intptr_t byte = (i / 3) * 4 + i % 3;
                d[i] += rn[byte] - ra[byte] - rb[byte] + r0[byte];
            }
        }
    }
}

// PlainSourceRows starts the reach anchor rows above src and ends it at height + n - 2, so RowOf
// never clamps and the rows read are the caller's margins.
void FilterColumnTent_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                              int dstStep, IppiSize roi, int n, int anchor, int divisor) {
    FilterColumnTentRows_generic(PlainSourceRows(src, srcStep, roi.height, n, anchor), dst, dstStep,
                                 roi, n, divisor);
}

namespace {

// Direct sum for any kernel, used by both the plain and the replicating column filters. Tap k[n -
// 1 - j] pairs with reach row y + j, so the kernel is applied reversed, and every output costs n
// reads per colour byte.
void FilterColumnDirectRows(const SourceRows& rows, unsigned char* dst, int dstStep, IppiSize roi,
                            const int* kernel, int n, int divisor) {
    for (int y = 0; y < roi.height; ++y) {
        unsigned char* out = RowAt(dst, dstStep, y);
        for (int x = 0; x < roi.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const intptr_t byte = intptr_t(x) * 4 + c;
                int32_t sum = 0;
                for (int j = 0; j < n; ++j) {
                    sum += kernel[n - 1 - j] * RowOf(rows, y + j)[byte];
                }
                out[byte] = RoundFiltered(sum, divisor);
            }
        }
    }
}

} // namespace

void FilterColumnDirect_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                int dstStep, IppiSize roi, const int* kernel, int n, int anchor,
                                int divisor) {
    FilterColumnDirectRows(PlainSourceRows(src, srcStep, roi.height, n, anchor), dst, dstStep, roi,
                           kernel, n, divisor);
}

// The running sums of the column tent, taken along one row per colour byte. x(i) is pixel i
// counted from anchor pixels left of the roi, and the same guards keep reads within x(0) to
// x(width + n - 2). With width 1, D is skipped, since it would read x(n).
void FilterRowTent_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                           IppiSize roi, int n, int anchor, int divisor) {
    const TentShape tent = TentShapeOf(n);
    for (int y = 0; y < roi.height; ++y) {
        const unsigned char* in = RowAt(src, srcStep, y) - intptr_t(anchor) * 4;
        unsigned char* out = RowAt(dst, dstStep, y);
        for (int c = 0; c < 3; ++c) {
            const auto x = [&](int i) -> int32_t { return in[intptr_t(i) * 4 + c]; };
            int32_t t = 0;
            for (int j = 0; j < n; ++j) {
                t += std::min({j + 1, tent.a, tent.b, n - j}) * x(j);
            }
            int32_t d = 0;
            if (roi.width > 1) {
                for (int j = 0; j < tent.b; ++j) {
                    d += x(tent.a + j) - x(j);
                }
            }
            for (int i = 0; i < roi.width; ++i) {
                out[intptr_t(i) * 4 + c] = RoundFiltered(t, divisor);
                if (i + 1 >= roi.width) {
                    break;
                }
                t += d;
                if (i + 2 < roi.width) {
                    d += x(i + n + 1) - x(i + tent.a) - x(i + tent.b) + x(i);
                }
            }
        }
    }
}

// Direct row sum: like the column one, it reads anchor pixels left of each row and n - 1 - anchor
// to the right, for every kernel.
void FilterRowDirect_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize roi, const int* kernel, int n, int anchor, int divisor) {
    for (int y = 0; y < roi.height; ++y) {
        const unsigned char* in = RowAt(src, srcStep, y) - intptr_t(anchor) * 4;
        unsigned char* out = RowAt(dst, dstStep, y);
        for (int x = 0; x < roi.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int32_t sum = 0;
                for (int j = 0; j < n; ++j) {
                    sum += kernel[n - 1 - j] * in[intptr_t(x + j) * 4 + c];
                }
                out[intptr_t(x) * 4 + c] = RoundFiltered(sum, divisor);
            }
        }
    }
}

namespace {

// The tent path whose running sums hold every sum of the kernel.
template <typename Fn>
Fn TentPathFor(const TentPaths<Fn>& paths, const int* kernel, int n, int divisor) {
    // Only a bound strictly below narrowLimit takes narrow, so a bound equal to the limit goes
    // wide: with kExactFloatLimit, a tent whose bound is exactly 4,194,304 takes the wide path.
    return FilterSumBound(kernel, n, divisor) < paths.narrowLimit ? paths.narrow : paths.wide;
}

} // namespace

// Nothing is written before CheckFilterArgs passes. A tent path returns nothing, so its result is
// always ippStsNoErr; any other kernel returns whatever `general` answers.
int FilterByShape(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                  IppiSize roi, const int* kernel, int n, int anchor, int divisor,
                  const TentPaths<TentFilterFn>& tent, GeneralFilterFn general) {
    const int status = CheckFilterArgs(src, srcStep, dst, dstStep, roi, kernel, n, anchor, divisor);
    if (status != ippStsNoErr) {
        return status;
    }
    if (!IsTentKernel(kernel, n)) {
        return general(src, srcStep, dst, dstStep, roi, kernel, n, anchor, divisor);
    }
    TentPathFor(tent, kernel, n, divisor)(src, srcStep, dst, dstStep, roi, n, anchor, divisor);
    return ippStsNoErr;
}

// srcRows is tested only after the shared checks, so a null pointer or bad step is still the
// answer when both apply. The step check compares the source step against the roi width, as the
// plain filter does.
int FilterColumnReplicateByShape(const unsigned char* src, int srcStep, int srcRows,
                                 unsigned char* dst, int dstStep, IppiSize roi, int roiTop,
                                 const int* kernel, int n, int anchor, int divisor,
                                 const TentPaths<ColumnTentRowsFn>& tent) {
    const int status = CheckFilterArgs(src, srcStep, dst, dstStep, roi, kernel, n, anchor, divisor);
    if (status != ippStsNoErr) {
        return status;
    }
    if (srcRows < 1) {
        return ippStsSizeErr;
    }
    // Reach row r maps to source row clamp(roiTop - anchor + r, 0, srcRows - 1). With roiTop 0,
    // anchor 2 and srcRows 10, reach rows 0, 1 and 2 all read source row 0.
    const SourceRows rows{src, srcStep, int64_t(roiTop) - anchor, int64_t(srcRows) - 1};
    if (IsTentKernel(kernel, n)) {
        TentPathFor(tent, kernel, n, divisor)(rows, dst, dstStep, roi, n, divisor);
    } else {
        // Non-tent kernels always take the generic direct sum here, whatever tent paths the caller
        // passed.
        FilterColumnDirectRows(rows, dst, dstStep, roi, kernel, n, divisor);
    }
    return ippStsNoErr;
}

// The generic tent paths are exact for every sum the argument check lets through.
constexpr int64_t kAnySum = INT64_MAX;
// FilterSumBound never returns INT64_MAX, so narrow is always chosen. Narrow and wide name the
// same function, so either choice gives the same bytes.
constexpr TentPaths<TentFilterFn> kColumnTent{FilterColumnTent_generic, kAnySum,
                                              FilterColumnTent_generic};
constexpr TentPaths<TentFilterFn> kRowTent{FilterRowTent_generic, kAnySum, FilterRowTent_generic};
constexpr TentPaths<ColumnTentRowsFn> kColumnTentRows{FilterColumnTentRows_generic, kAnySum,
                                                      FilterColumnTentRows_generic};

// The captureless lambda converts to GeneralFilterFn. It adapts the void direct path and reports
// ippStsNoErr, since the arguments are already checked.
int ippiFilterColumn_8u_AC4R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                     int dstStep, IppiSize dstRoi, const int* kernel,
                                     int kernelSize, int yAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, yAnchor, divisor,
                         kColumnTent,
                         [](const unsigned char* s, int ss, unsigned char* d, int ds, IppiSize r,
                            const int* k, int n, int a, int div) {
                             FilterColumnDirect_generic(s, ss, d, ds, r, k, n, a, div);
                             return int(ippStsNoErr);
                         });
}

int ippiFilterRow_8u_AC4R_generic(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int xAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, xAnchor, divisor,
                         kRowTent,
                         [](const unsigned char* s, int ss, unsigned char* d, int ds, IppiSize r,
                            const int* k, int n, int a, int div) {
                             FilterRowDirect_generic(s, ss, d, ds, r, k, n, a, div);
                             return int(ippStsNoErr);
                         });
}

int FilterColumnReplicate_8u_AC4R_generic(const unsigned char* src, int srcStep, int srcRows,
                                          unsigned char* dst, int dstStep, IppiSize dstRoi,
                                          int roiTop, const int* kernel, int kernelSize,
                                          int yAnchor, int divisor) {
    return FilterColumnReplicateByShape(src, srcStep, srcRows, dst, dstStep, dstRoi, roiTop, kernel,
                                        kernelSize, yAnchor, divisor, kColumnTentRows);
}

// The three public entries add no checks of their own: each passes its arguments unchanged to the
// matching member of g_kernelSlots and returns its status.
int FilterColumnReplicate_8u_AC4R(const unsigned char* src, int srcStep, int srcRows,
                                  unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                  const int* kernel, int kernelSize, int yAnchor, int divisor) {
    return g_kernelSlots.filterColumnReplicate_8u_AC4R(
        src, srcStep, srcRows, dst, dstStep, dstRoi, roiTop, kernel, kernelSize, yAnchor, divisor);
}

int ippiFilterColumn_8u_AC4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize dstRoi, const int* kernel, int kernelSize, int yAnchor,
                             int divisor) {
    return g_kernelSlots.filterColumn_8u_AC4R(src, srcStep, dst, dstStep, dstRoi, kernel,
                                              kernelSize, yAnchor, divisor);
}

int ippiFilterRow_8u_AC4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                          IppiSize dstRoi, const int* kernel, int kernelSize, int xAnchor,
                          int divisor) {
    return g_kernelSlots.filterRow_8u_AC4R(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize,
                                           xAnchor, divisor);
}

} // namespace veltrane::ipp
