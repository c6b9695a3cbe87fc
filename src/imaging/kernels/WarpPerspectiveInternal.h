// Shared by the warp's generic code and its processor variants: the plan of one warp
// call (validated arguments, inverse map, clipped polygon) and the per-pixel arithmetic
// every variant must reproduce bit for bit. See WarpPerspective.h for the rules.
//
// The helpers below are `static inline` on purpose: each variant file compiles its own
// copy with its own instruction set, so no copy built for AVX2 can be picked by the
// linker for the generic code.
#pragma once

#include "imaging/kernels/IppTypes.h"
#include "imaging/kernels/SmoothWarpEdges.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veltrane::ipp::warp {

// Sample positions are rounded to 1/128 pixel, so each of the four bilinear weights
// (128 - fx)(128 - fy) ... is at most 2^14: it fits a signed 16-bit lane, which lets the
// vector code multiply-add pixel pairs exactly.
constexpr int kFracBits = 7;
constexpr int kFracOne = 1 << kFracBits;
constexpr double kFracScale = 128.0;
constexpr int kBlendShift = 2 * kFracBits;
constexpr int kBlendRound = 1 << (kBlendShift - 1);

struct WarpPlan {
    double inv[3][3];         // destination (x, y, 1) -> homogeneous source (U, V, W)
    const unsigned char* src; // source pixel (0, 0)
    ptrdiff_t srcStep;
    double uMin, uMax;  // source region's first and last column
    double vMin, vMax;  // and rows: samples are clamped into this box
    int xiMax, yiMax;   // largest first column / row of a 2x2 footprint
    int dxBytes;        // right neighbour's offset: 4, or 0 for a one-column region
    ptrdiff_t dyBytes;  // lower neighbour's offset: srcStep, or 0 for one row
    bool offsetsFit32;  // every footprint byte offset fits an int32 lane
    unsigned char* dst; // destination pixel (0, 0)
    ptrdiff_t dstStep;
    double quad[4][2];                // images of the region's corner pixels (snapped)
    double polygon[kClipCapacity][2]; // quad clipped to the destination region
    int count;                        // vertices in polygon
    int roiX0, roiY0, roiX1, roiY1;   // destination region, inclusive
};

// Writes destination pixels xBegin..xEnd (inclusive) of row y, all inside the polygon.
using WarpRowFn = void (*)(const WarpPlan& plan, int y, int xBegin, int xEnd);

// Validates, plans, walks the covered rows calling `row` for each span, and smooths the
// edges when asked. Defined once, in the generic code.
int RunWarp(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
            unsigned char* dst, int dstStep, IppiRect dstRoi, const double coeffs[3][3],
            int interpolation, WarpRowFn row);

// The generic row; the variants fall back on it where their fast path does not apply.
void WarpRowGeneric(const WarpPlan& plan, int y, int xBegin, int xEnd);

// Homogeneous source coordinates of destination column 0 of row y.
struct RowOrigin {
    double u, v, w;
};

static inline RowOrigin RowStart(const WarpPlan& p, int y) {
    const double yd = y;
    return {p.inv[0][1] * yd + p.inv[0][2], p.inv[1][1] * yd + p.inv[1][2],
            p.inv[2][1] * yd + p.inv[2][2]};
}

// A position in 1/128 pixels: clamped (written so a NaN takes `lo`, exactly like the
// vector max/min instructions with the value first), then rounded half up.
static inline int FixedCoord(double c, double lo, double hi) {
    c = c > lo ? c : lo;
    c = c < hi ? c : hi;
    return static_cast<int>(c + 0.5);
}

// The footprint of one sample: byte offset of its top-left pixel and the two fractions.
struct Footprint {
    ptrdiff_t offset;
    int fx, fy;
};

static inline Footprint FootprintAt(const WarpPlan& p, const RowOrigin& r, int x) {
    const double xd = x;
    const double bigU = p.inv[0][0] * xd + r.u;
    const double bigV = p.inv[1][0] * xd + r.v;
    const double bigW = p.inv[2][0] * xd + r.w;
    const double rw = 1.0 / bigW;
    const int fu = FixedCoord(bigU * rw, p.uMin, p.uMax);
    const int fv = FixedCoord(bigV * rw, p.vMin, p.vMax);
    int xi = fu >> kFracBits;
    xi = xi < p.xiMax ? xi : p.xiMax;
    int yi = fv >> kFracBits;
    yi = yi < p.yiMax ? yi : p.yiMax;
    return {static_cast<ptrdiff_t>(yi) * p.srcStep + static_cast<ptrdiff_t>(xi) * 4,
            fu - (xi << kFracBits), fv - (yi << kFracBits)};
}

static inline void BlendFootprint(const WarpPlan& p, const Footprint& f, unsigned char* out) {
    const unsigned char* p00 = p.src + f.offset;
    const unsigned char* p01 = p00 + p.dxBytes;
    const unsigned char* p10 = p00 + p.dyBytes;
    const unsigned char* p11 = p10 + p.dxBytes;
    const int w00 = (kFracOne - f.fx) * (kFracOne - f.fy);
    const int w01 = f.fx * (kFracOne - f.fy);
    const int w10 = (kFracOne - f.fx) * f.fy;
    const int w11 = f.fx * f.fy;
    for (int c = 0; c < 4; ++c) {
        const int sum = p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11;
        out[c] = static_cast<unsigned char>((sum + kBlendRound) >> kBlendShift);
    }
}

static inline void WarpPixel(const WarpPlan& p, const RowOrigin& r, int x, unsigned char* out) {
    BlendFootprint(p, FootprintAt(p, r, x), out);
}

static inline unsigned char* DstPixel(const WarpPlan& p, int x, int y) {
    return p.dst + static_cast<ptrdiff_t>(y) * p.dstStep + static_cast<ptrdiff_t>(x) * 4;
}

} // namespace veltrane::ipp::warp
