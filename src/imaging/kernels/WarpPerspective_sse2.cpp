// The perspective warp's SSE2 variant. Same bytes as the generic code: the sample
// positions are computed with the same double operations, two pixels per vector (IEEE
// lanes round like scalars), then converted, clamped and blended in integers exactly as
// WarpPerspectiveInternal.h does.
//
// Only intrinsics and this file's static helpers are used here, so nothing compiled for
// this instruction set can be shared with the generic code by the linker.
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <emmintrin.h>

namespace veltrane::ipp {

namespace {

using warp::Footprint;
using warp::RowOrigin;
using warp::WarpPlan;

// min(a, b) of signed 32-bit lanes (SSE2 has no pminsd).
static inline __m128i MinEpi32(__m128i a, __m128i b) {
    const __m128i aGreater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aGreater, b), _mm_andnot_si128(aGreater, a));
}

// Bilinear blend of one footprint whose right neighbour is 4 bytes on: the 2x2 pixels
// come in two 8-byte loads, interleaved so that one multiply-add per pair gives
// p00 w00 + p10 w10 (and p01 w01 + p11 w11) per channel.
static inline void BlendPixel(const WarpPlan& p, const Footprint& f, unsigned char* out) {
    const unsigned char* top = p.src + f.offset;
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + p.dyBytes));
    const __m128i tb = _mm_unpacklo_epi8(t, b);
    const __m128i left = _mm_unpacklo_epi8(tb, zero);
    const __m128i right = _mm_unpackhi_epi8(tb, zero);
    const int gx = warp::kFracOne - f.fx;
    const int gy = warp::kFracOne - f.fy;
    const __m128i wLeft = _mm_set1_epi32((gx * gy) | ((gx * f.fy) << 16));
    const __m128i wRight = _mm_set1_epi32((f.fx * gy) | ((f.fx * f.fy) << 16));
    __m128i sum = _mm_add_epi32(_mm_madd_epi16(left, wLeft), _mm_madd_epi16(right, wRight));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(warp::kBlendRound)), warp::kBlendShift);
    sum = _mm_packs_epi32(sum, sum);
    sum = _mm_packus_epi16(sum, sum);
    const int value = _mm_cvtsi128_si32(sum);
    __builtin_memcpy(out, &value, 4);
}

struct Lanes {
    __m128d i00, i10, i20, u, v, w;
    __m128d uMin, uMax, vMin, vMax;
    __m128i indexMax; // xiMax, xiMax, yiMax, yiMax
};

static inline Lanes MakeLanes(const WarpPlan& p, const RowOrigin& o) {
    return {_mm_set1_pd(p.inv[0][0]),
            _mm_set1_pd(p.inv[1][0]),
            _mm_set1_pd(p.inv[2][0]),
            _mm_set1_pd(o.u),
            _mm_set1_pd(o.v),
            _mm_set1_pd(o.w),
            _mm_set1_pd(p.uMin),
            _mm_set1_pd(p.uMax),
            _mm_set1_pd(p.vMin),
            _mm_set1_pd(p.vMax),
            _mm_set_epi32(p.yiMax, p.yiMax, p.xiMax, p.xiMax)};
}

// Columns x and x + 1: the fixed-point positions as {fu0, fu1, fv0, fv1}, clamped and
// rounded with the generic code's operations in the same order.
static inline __m128i FixedPair(const Lanes& l, int x) {
    const __m128d xd = _mm_set_pd(double(x + 1), double(x));
    const __m128d bigU = _mm_add_pd(_mm_mul_pd(l.i00, xd), l.u);
    const __m128d bigV = _mm_add_pd(_mm_mul_pd(l.i10, xd), l.v);
    const __m128d bigW = _mm_add_pd(_mm_mul_pd(l.i20, xd), l.w);
    const __m128d rw = _mm_div_pd(_mm_set1_pd(1.0), bigW);
    __m128d u = _mm_mul_pd(bigU, rw);
    __m128d v = _mm_mul_pd(bigV, rw);
    u = _mm_min_pd(_mm_max_pd(u, l.uMin), l.uMax);
    v = _mm_min_pd(_mm_max_pd(v, l.vMin), l.vMax);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128i fu = _mm_cvttpd_epi32(_mm_add_pd(u, half));
    const __m128i fv = _mm_cvttpd_epi32(_mm_add_pd(v, half));
    return _mm_unpacklo_epi64(fu, fv);
}

void WarpRowSse2(const WarpPlan& p, int y, int xBegin, int xEnd) {
    if (p.dxBytes == 0) {
        warp::WarpRowGeneric(p, y, xBegin, xEnd); // one-column source: no 8-byte pairs
        return;
    }
    const RowOrigin origin = warp::RowStart(p, y);
    const Lanes lanes = MakeLanes(p, origin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    int x = xBegin;
    for (; x < xEnd; x += 2, out += 8) {
        const __m128i fixed = FixedPair(lanes, x);
        const __m128i index = MinEpi32(_mm_srai_epi32(fixed, warp::kFracBits), lanes.indexMax);
        const __m128i frac = _mm_sub_epi32(fixed, _mm_slli_epi32(index, warp::kFracBits));
        alignas(16) int idx[4];
        alignas(16) int fr[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(idx), index);
        _mm_store_si128(reinterpret_cast<__m128i*>(fr), frac);
        for (int k = 0; k < 2; ++k) {
            const Footprint f{static_cast<ptrdiff_t>(idx[2 + k]) * p.srcStep +
                                  static_cast<ptrdiff_t>(idx[k]) * 4,
                              fr[k], fr[2 + k]};
            BlendPixel(p, f, out + 4 * k);
        }
    }
    if (x == xEnd) {
        BlendPixel(p, warp::FootprintAt(p, origin, x), out);
    }
}

} // namespace

int ippiWarpPerspective_8u_C4R_sse2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowSse2);
}

} // namespace veltrane::ipp
