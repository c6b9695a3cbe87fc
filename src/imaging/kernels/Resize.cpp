/*
 * Resizes a four-byte-per-pixel image. ResizePlan::Build validates the arguments and clips the
 * source region to the image. In one heap block it then precomputes, for every destination column
 * and row, the source indices and fixed-point weights of 1, 2 or 4 taps, plus a work row. The
 * generic kernel either copies nearest pixels or runs a separable pass: it sums the weighted
 * source rows into the work row, then sums weighted columns of that row per channel. The public
 * entry reaches whichever variant the kernel table holds.
 */
#include "imaging/kernels/Resize.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/ResizeInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace veltrane::ipp {

namespace {

// Rounds half upward, so the negative outer cubic weights round the same way as positive ones.
int RoundToWeight(double w) {
    return int(std::floor(w * kResizeWeightOne + 0.5));
}

// The source position of destination pixel `d`'s centre, relative to the region, kept
// within a pixel of the region so that nothing overflows when it becomes an index.
double SourcePosition(int d, double factor, int extent) {
    // Maps pixel centres, not corners: with factor 2, destination pixel 0 lies at source -0.25 and
    // pixel 1 at 0.25. The clamp keeps far-out positions within about two pixels of the region,
    // and ClampIndex then pins the taps to its edge.
    const double s = (d + 0.5) / factor - 0.5;
    return std::clamp(s, -2.0, double(extent) + 1.0);
}

int ClampIndex(long long i, int extent) {
    // Working in long long lets i0 - 1 or i0 + 2 run past the region without overflow. Build
    // guarantees an extent of at least 1, so the range is never empty.
    return int(std::clamp<long long>(i, 0, extent - 1));
}

// Fills `taps` positions and weights for each of `count` destination pixels.
void PlanAxis(int count, double factor, int extent, int taps, int32_t* index, int16_t* weight) {
    for (int d = 0; d < count; ++d) {
        int32_t* idx = index + intptr_t(d) * taps;
        int16_t* w = weight + intptr_t(d) * taps;
        if (taps == 1) {
            // Nearest uses the position without the -0.5 shift. With factor 0.5, destination pixel
            // 3 gives 7 and reads source pixel 7. A position equal to extent is pinned to the last
            // pixel.
            const double s = std::clamp((d + 0.5) / factor, 0.0, double(extent));
            idx[0] = ClampIndex((long long)std::floor(s), extent);
            w[0] = kResizeWeightOne;
            continue;
        }
        const double s = SourcePosition(d, factor, extent);
        const double base = std::floor(s);
        const double t = s - base;
        // Near the top-left edge base can be -1 or -2; its taps clamp to pixel 0, which replicates
        // the edge.
        const long long i0 = (long long)base;
        if (taps == 2) {
            const int w1 = RoundToWeight(t);
            idx[0] = ClampIndex(i0, extent);
            idx[1] = ClampIndex(i0 + 1, extent);
            w[0] = int16_t(kResizeWeightOne - w1);
            w[1] = int16_t(w1);
            continue;
        }
        // Catmull-Rom (a = -0.5) on i0 - 1 .. i0 + 2.
        const double t2 = t * t;
        const double t3 = t2 * t;
        int wi[4] = {
            RoundToWeight(-0.5 * t3 + t2 - 0.5 * t),
            RoundToWeight(1.5 * t3 - 2.5 * t2 + 1.0),
            RoundToWeight(-1.5 * t3 + 2.0 * t2 + 0.5 * t),
            RoundToWeight(0.5 * t3 - 0.5 * t2),
        };
        // The four rounded Catmull-Rom weights need not sum to one unit. The remainder goes to the
        // larger middle weight, so a flat area keeps its value exactly. At t = 0 the weights are
        // 0, one unit, 0, 0.
        const int residue = kResizeWeightOne - (wi[0] + wi[1] + wi[2] + wi[3]);
        wi[wi[1] >= wi[2] ? 1 : 2] += residue;
        for (int k = 0; k < 4; ++k) {
            idx[k] = ClampIndex(i0 - 1 + k, extent);
            w[k] = int16_t(wi[k]);
        }
    }
}

int TapsFor(int interpolation) {
    switch (interpolation) {
    case ResizeNearest:
        return 1;
    case ResizeLinear:
        return 2;
    case ResizeCubic:
        return 4;
    default:
        // 0 marks an unknown interpolation code, which Build turns into ippStsInterpolationErr.
        return 0;
    }
}

unsigned char Clamp255(int32_t v) {
    // The clamp is needed because the cubic's negative lobes can push a sum below 0 or above 255
    // near sharp edges.
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

} // namespace

// Releases the single block that Build allocates. The index, weight and work-row pointers all
// point into it and are dead afterwards.
ResizePlan::~ResizePlan() {
    ::operator delete(block_, std::nothrow);
}

int ResizePlan::Build(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                      const unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                      double yFactor, int interpolation) {
    if (src == nullptr || dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (srcSize.width < 1 || srcSize.height < 1 || srcRoi.width < 1 || srcRoi.height < 1 ||
        dstRoiSize.width < 1 || dstRoiSize.height < 1) {
        return ippStsSizeErr;
    }
    // Clipping example: srcRoi x = -10 and width 30 on an image 15 wide give x0 = 0 and x1 = 15.
    // The region is then 15 wide, and all planned positions are relative to its new left edge.
    const long long x0 = std::max<long long>(srcRoi.x, 0);
    const long long y0 = std::max<long long>(srcRoi.y, 0);
    const long long x1 = std::min<long long>((long long)srcRoi.x + srcRoi.width, srcSize.width);
    const long long y1 = std::min<long long>((long long)srcRoi.y + srcRoi.height, srcSize.height);
    if (x0 >= x1 || y0 >= y1) {
        return ippStsWrongIntersectRoi;
    }
    // The source step is checked against the full image width and the destination step against the
    // destination width. The 64-bit product avoids int overflow.
    if (srcStep < int64_t(srcSize.width) * 4 || dstStep < int64_t(dstRoiSize.width) * 4) {
        return ippStsStepErr;
    }
    if (!std::isfinite(xFactor) || !std::isfinite(yFactor) || xFactor <= 0 || yFactor <= 0) {
        return ippStsResizeFactorErr;
    }
    taps = TapsFor(interpolation);
    if (taps == 0) {
        return ippStsInterpolationErr;
    }
    roi = IppiRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    // Points at the clipped region's top-left pixel; every planned index is an offset from here.
    regionTop = src + intptr_t(roi.y) * srcStep + intptr_t(roi.x) * 4;
    dstSize = dstRoiSize;

    // One block: indices (int32), work row (int32), then weights (int16).
    const size_t xCount = size_t(dstSize.width) * taps;
    const size_t yCount = size_t(dstSize.height) * taps;
    const size_t workCount = size_t(roi.width) * 4;
    // The int32 arrays come first, so the int16 weights start on an int32 boundary and need no
    // padding.
    const size_t bytes =
        (xCount + yCount + workCount) * sizeof(int32_t) + (xCount + yCount) * sizeof(int16_t);
    block_ = ::operator new(bytes, std::nothrow);
    if (block_ == nullptr) {
        return ippStsNoMemErr;
    }
    auto* ints = static_cast<int32_t*>(block_);
    int32_t* xIdx = ints;
    int32_t* yIdx = xIdx + xCount;
    workRow = yIdx + yCount;
    auto* shorts = reinterpret_cast<int16_t*>(workRow + workCount);
    int16_t* xW = shorts;
    int16_t* yW = xW + xCount;
    PlanAxis(dstSize.width, xFactor, roi.width, taps, xIdx, xW);
    PlanAxis(dstSize.height, yFactor, roi.height, taps, yIdx, yW);
    xIndex = xIdx;
    yIndex = yIdx;
    xWeight = xW;
    yWeight = yW;
    return ippStsNoErr;
}

void ResizeNearest_generic(const ResizePlan& plan, int srcStep, unsigned char* dst, int dstStep) {
    for (int dy = 0; dy < plan.dstSize.height; ++dy) {
        const unsigned char* in = plan.regionTop + intptr_t(plan.yIndex[dy]) * srcStep;
        unsigned char* out = dst + intptr_t(dy) * dstStep;
        for (int dx = 0; dx < plan.dstSize.width; ++dx) {
            const unsigned char* p = in + intptr_t(plan.xIndex[dx]) * 4;
            std::copy(p, p + 4, out + intptr_t(dx) * 4);
        }
    }
}

void ResizeWeighted_generic(const ResizePlan& plan, int srcStep, unsigned char* dst, int dstStep) {
    const int taps = plan.taps;
    const int values = plan.roi.width * 4;
    int32_t* v = plan.workRow;
    for (int dy = 0; dy < plan.dstSize.height; ++dy) {
        const int32_t* rows = plan.yIndex + intptr_t(dy) * taps;
        const int16_t* wy = plan.yWeight + intptr_t(dy) * taps;
        // The work row holds all four channels, alpha included, across the region's full width. It
        // is rebuilt for every destination row.
        std::fill(v, v + values, 0);
        for (int j = 0; j < taps; ++j) {
            const unsigned char* in = plan.regionTop + intptr_t(rows[j]) * srcStep;
            for (int i = 0; i < values; ++i) {
                v[i] += wy[j] * in[i];
            }
        }
        unsigned char* out = dst + intptr_t(dy) * dstStep;
        for (int dx = 0; dx < plan.dstSize.width; ++dx) {
            const int32_t* cols = plan.xIndex + intptr_t(dx) * taps;
            const int16_t* wx = plan.xWeight + intptr_t(dx) * taps;
            for (int c = 0; c < 4; ++c) {
                int32_t sum = kResizeRound;
                for (int i = 0; i < taps; ++i) {
                    sum += wx[i] * v[intptr_t(cols[i]) * 4 + c];
                }
                // The sum carries both axes' weights. The rounding constant and shift from
                // ResizeInternal.h bring it back toward byte range before the clamp.
                out[intptr_t(dx) * 4 + c] = Clamp255(sum >> kResizeShift);
            }
        }
    }
}

int ippiResize_8u_C4R_generic(const unsigned char* src, IppiSize srcSize, int srcStep,
                              IppiRect srcRoi, unsigned char* dst, int dstStep, IppiSize dstRoiSize,
                              double xFactor, double yFactor, int interpolation) {
    // The plan lives on the stack, and its destructor frees the block on return.
    ResizePlan plan;
    const int status = plan.Build(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize, xFactor,
                                  yFactor, interpolation);
    if (status != ippStsNoErr) {
        return status;
    }
    // One tap is a straight copy; two and four taps share the weighted loop.
    if (plan.taps == 1) {
        ResizeNearest_generic(plan, srcStep, dst, dstStep);
    } else {
        ResizeWeighted_generic(plan, srcStep, dst, dstStep);
    }
    return ippStsNoErr;
}

int ippiResize_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                      unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                      double yFactor, int interpolation) {
    // Runs whichever resize the kernel table holds. The SSE2 code also serves the AVX2 and AVX-512
    // variants.
    return g_kernelSlots.resize_8u_C4R(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize,
                                       xFactor, yFactor, interpolation);
}

} // namespace veltrane::ipp
