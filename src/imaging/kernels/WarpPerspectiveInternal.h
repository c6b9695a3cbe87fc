// Shared by the warp's generic code and its processor variants: the plan of one warp
// call (validated arguments, inverse map, clipped polygon) and the per-pixel arithmetic
// every variant must reproduce bit for bit. See WarpPerspective.h for the rules.
//
// The helpers below are `static inline` on purpose: each variant file compiles its own
// copy with its own instruction set, so no copy built for AVX2 can be picked by the
// linker for the generic code.
#pragma once

#include "imaging/kernels/ColourMap.h"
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
    // Destination (x, y, 1) -> homogeneous source (U, V, W). Rows 0 and 1 are scaled by
    // 128 (exactly: a power of two) and offset by half a W, so that U / W is the source
    // column in 1/128 pixels plus one half, and truncation rounds to the nearest 1/128.
    double inv[3][3];
    double step[3];           // inv[k][0] * 4: the change over four columns (exact)
    const unsigned char* src; // source pixel (0, 0)
    ptrdiff_t srcStep;
    int srcWidth;       // the picture's width: columns up to it may be read, whatever the region
    double uLow, uHigh; // clamp box of U / W: 128 x the region's first and last
    double vLow, vHigh; // column (rows for v), each plus one half
    int fuLow, fvLow;   // 128 x the region's first column and row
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
    // When set, every source texel's blue, green and red are read through map->table (the
    // mapped warp); null for the plain warp.
    const ColourMap* map;
};

// Writes destination pixels xBegin..xEnd (inclusive) of row y, all inside the polygon.
using WarpRowFn = void (*)(const WarpPlan& plan, int y, int xBegin, int xEnd);

// The edge smoothing after the rows: SmoothClippedEdges or a variant of it.
using SmoothEdgesFn = void (*)(void* destination, int step, int layout, const double polygon[][2],
                               int count, int x0, int y0, int x1, int y1, bool clockwise);

// Validates, plans, walks the covered rows calling `row` for each span, and smooths the
// edges with `smooth` when asked. Defined once, in the generic code.
int RunWarp(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
            unsigned char* dst, int dstStep, IppiRect dstRoi, const double coeffs[3][3],
            int interpolation, WarpRowFn row, const ColourMap* map = nullptr,
            SmoothEdgesFn smooth = SmoothClippedEdges);

// The generic row; the variants fall back on it where their fast path does not apply.
void WarpRowGeneric(const WarpPlan& plan, int y, int xBegin, int xEnd);

// The homogeneous coordinates are carried along a span in four lanes: lane m holds the
// pixel xBegin + 4j + m after j steps, each step adding plan.step. Every variant keeps
// exactly these four chains of additions (vector lanes or scalars), so every variant
// rounds exactly alike; the drift over a frame-wide span is a few units in the last place.
struct Lanes4 {
    double u[4], v[4], w[4];
};

static inline Lanes4 LanesAt(const WarpPlan& p, int y, int xBegin) {
    const double yd = y;
    const double u0 = p.inv[0][1] * yd + p.inv[0][2];
    const double v0 = p.inv[1][1] * yd + p.inv[1][2];
    const double w0 = p.inv[2][1] * yd + p.inv[2][2];
    Lanes4 l;
    for (int m = 0; m < 4; ++m) {
        const double xd = double(xBegin) + double(m);
        l.u[m] = p.inv[0][0] * xd + u0;
        l.v[m] = p.inv[1][0] * xd + v0;
        l.w[m] = p.inv[2][0] * xd + w0;
    }
    return l;
}

static inline void Advance(const WarpPlan& p, Lanes4& l) {
    for (int m = 0; m < 4; ++m) {
        l.u[m] += p.step[0];
        l.v[m] += p.step[1];
        l.w[m] += p.step[2];
    }
}

// A position in 1/128 pixels: U / W (as U * (1 / W)) clamped, then truncated. The upper
// bound comes first so that a NaN takes it, exactly like the vector min instruction with
// the value first; the vector code may apply the lower bound after truncating, which
// gives the same integer.
static inline int FixedCoord(double c, double low, double high) {
    c = c < high ? c : high;
    c = c > low ? c : low;
    return static_cast<int>(c);
}

// The footprint of one sample: byte offset of its top-left pixel and the two fractions.
struct Footprint {
    ptrdiff_t offset;
    int fx, fy;
};

static inline Footprint FootprintAt(const WarpPlan& p, double bigU, double bigV, double bigW) {
    const double rw = 1.0 / bigW;
    const int fu = FixedCoord(bigU * rw, p.uLow, p.uHigh);
    const int fv = FixedCoord(bigV * rw, p.vLow, p.vHigh);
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
    if (p.map != nullptr) {
        const unsigned char* t = p.map->table;
        for (int c = 0; c < 3; ++c) {
            const int sum = t[p00[c]] * w00 + t[p01[c]] * w01 + t[p10[c]] * w10 + t[p11[c]] * w11;
            out[c] = static_cast<unsigned char>((sum + kBlendRound) >> kBlendShift);
        }
        const int alpha = p00[3] * w00 + p01[3] * w01 + p10[3] * w10 + p11[3] * w11;
        out[3] = static_cast<unsigned char>((alpha + kBlendRound) >> kBlendShift);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const int sum = p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11;
        out[c] = static_cast<unsigned char>((sum + kBlendRound) >> kBlendShift);
    }
}

// Pixels x..xEnd of a span whose lanes `l` stand at pixel x (x - xBegin a multiple of
// four): the generic walk, also the variants' tail.
static inline void WarpLanes(const WarpPlan& p, Lanes4& l, int x, int xEnd, unsigned char* out) {
    while (x <= xEnd) {
        for (int m = 0; m < 4 && x <= xEnd; ++m, ++x, out += 4) {
            BlendFootprint(p, FootprintAt(p, l.u[m], l.v[m], l.w[m]), out);
        }
        Advance(p, l);
    }
}

static inline unsigned char* DstPixel(const WarpPlan& p, int x, int y) {
    return p.dst + static_cast<ptrdiff_t>(y) * p.dstStep + static_cast<ptrdiff_t>(x) * 4;
}

} // namespace veltrane::ipp::warp
