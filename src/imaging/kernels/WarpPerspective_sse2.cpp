// The perspective warp's SSE2 variant. Same bytes as the generic code: the generic code's
// four lanes of homogeneous coordinates are carried in two vectors per coordinate, and
// each position is divided, clamped and truncated with the same double operations (IEEE
// lanes round like scalars); the bilinear sums are then exact integer multiply-adds,
// rounded as WarpPerspectiveInternal.h does.
//
// Only intrinsics and this file's static helpers are used here, so nothing compiled for
// this instruction set can be shared with the generic code by the linker.
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <emmintrin.h>

namespace veltrane::ipp {

namespace {

using warp::WarpPlan;

// min(a, b) of signed 32-bit lanes (SSE2 has no pminsd).
static inline __m128i MinEpi32(__m128i a, __m128i b) {
    const __m128i aGreater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aGreater, b), _mm_andnot_si128(aGreater, a));
}

// The weight pairs of four footprints: left = w00 | w10 << 16 (for p00, p10) and
// right = w01 | w11 << 16 (for p01, p11). Every factor is at most 128, so each product
// fits the low 16 bits of its dword and a 16-bit multiply gives it exactly.
struct Weights4 {
    __m128i left, right;
};

static inline Weights4 WeightsOf(__m128i fx, __m128i fy) {
    const __m128i one = _mm_set1_epi32(warp::kFracOne);
    const __m128i gx = _mm_sub_epi32(one, fx);
    const __m128i gy = _mm_sub_epi32(one, fy);
    return {_mm_or_si128(_mm_mullo_epi16(gx, gy), _mm_slli_epi32(_mm_mullo_epi16(gx, fy), 16)),
            _mm_or_si128(_mm_mullo_epi16(fx, gy), _mm_slli_epi32(_mm_mullo_epi16(fx, fy), 16))};
}

// The rounded bilinear sums (4 x int32) of one footprint whose right neighbour is 4 bytes
// on and whose weights are dword `Pick` of w: the 2x2 pixels come in two 8-byte loads,
// interleaved so that one multiply-add per pair gives p00 w00 + p10 w10 (and
// p01 w01 + p11 w11) per channel.
template <int Pick>
static inline __m128i BlendSum(const unsigned char* top, ptrdiff_t dyBytes, const Weights4& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + dyBytes));
    const __m128i tb = _mm_unpacklo_epi8(t, b);
    const __m128i left =
        _mm_madd_epi16(_mm_unpacklo_epi8(tb, zero), _mm_shuffle_epi32(w.left, Pick * 0x55));
    const __m128i right =
        _mm_madd_epi16(_mm_unpackhi_epi8(tb, zero), _mm_shuffle_epi32(w.right, Pick * 0x55));
    const __m128i sum =
        _mm_add_epi32(_mm_add_epi32(left, right), _mm_set1_epi32(warp::kBlendRound));
    return _mm_srli_epi32(sum, warp::kBlendShift);
}

// Two pixels' positions in 1/128 pixels, as the generic code computes them.
static inline __m128i FixedPair(const WarpPlan& p, __m128d bigU, __m128d bigV, __m128d bigW,
                                __m128i& fv) {
    const __m128d rw = _mm_div_pd(_mm_set1_pd(1.0), bigW);
    __m128d u = _mm_min_pd(_mm_mul_pd(bigU, rw), _mm_set1_pd(p.uHigh));
    __m128d v = _mm_min_pd(_mm_mul_pd(bigV, rw), _mm_set1_pd(p.vHigh));
    u = _mm_max_pd(u, _mm_set1_pd(p.uLow));
    v = _mm_max_pd(v, _mm_set1_pd(p.vLow));
    fv = _mm_cvttpd_epi32(v);
    return _mm_cvttpd_epi32(u);
}

// The four lanes as two vectors per coordinate: pixels 0, 1 and pixels 2, 3 of a block.
struct Vectors {
    __m128d u01, u23, v01, v23, w01, w23;
};

static inline void Advance(const WarpPlan& p, Vectors& a) {
    const __m128d su = _mm_set1_pd(p.step[0]);
    const __m128d sv = _mm_set1_pd(p.step[1]);
    const __m128d sw = _mm_set1_pd(p.step[2]);
    a.u01 = _mm_add_pd(a.u01, su), a.u23 = _mm_add_pd(a.u23, su);
    a.v01 = _mm_add_pd(a.v01, sv), a.v23 = _mm_add_pd(a.v23, sv);
    a.w01 = _mm_add_pd(a.w01, sw), a.w23 = _mm_add_pd(a.w23, sw);
}

// One block of four pixels.
static inline void WarpBlock(const WarpPlan& p, const Vectors& a, unsigned char* out) {
    __m128i fv01, fv23;
    const __m128i fu01 = FixedPair(p, a.u01, a.v01, a.w01, fv01);
    const __m128i fu23 = FixedPair(p, a.u23, a.v23, a.w23, fv23);
    const __m128i fu = _mm_unpacklo_epi64(fu01, fu23);
    const __m128i fv = _mm_unpacklo_epi64(fv01, fv23);
    const __m128i xi = MinEpi32(_mm_srai_epi32(fu, warp::kFracBits), _mm_set1_epi32(p.xiMax));
    const __m128i yi = MinEpi32(_mm_srai_epi32(fv, warp::kFracBits), _mm_set1_epi32(p.yiMax));
    const Weights4 w = WeightsOf(_mm_sub_epi32(fu, _mm_slli_epi32(xi, warp::kFracBits)),
                                 _mm_sub_epi32(fv, _mm_slli_epi32(yi, warp::kFracBits)));
    alignas(16) int col[4], row[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(col), xi);
    _mm_store_si128(reinterpret_cast<__m128i*>(row), yi);
    const unsigned char* top[4];
    for (int k = 0; k < 4; ++k) {
        top[k] =
            p.src + static_cast<ptrdiff_t>(row[k]) * p.srcStep + static_cast<ptrdiff_t>(col[k]) * 4;
    }
    const __m128i p01 =
        _mm_packs_epi32(BlendSum<0>(top[0], p.dyBytes, w), BlendSum<1>(top[1], p.dyBytes, w));
    const __m128i p23 =
        _mm_packs_epi32(BlendSum<2>(top[2], p.dyBytes, w), BlendSum<3>(top[3], p.dyBytes, w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(p01, p23));
}

void WarpRowSse2(const WarpPlan& p, int y, int xBegin, int xEnd) {
    warp::Lanes4 lanes = warp::LanesAt(p, y, xBegin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    int x = xBegin;
    if (p.dxBytes != 0) { // else a one-column source: no 8-byte pairs, all generic
        Vectors a{_mm_loadu_pd(lanes.u),     _mm_loadu_pd(lanes.u + 2), _mm_loadu_pd(lanes.v),
                  _mm_loadu_pd(lanes.v + 2), _mm_loadu_pd(lanes.w),     _mm_loadu_pd(lanes.w + 2)};
        for (; xEnd - x >= 3; x += 4, out += 16) {
            WarpBlock(p, a, out);
            Advance(p, a);
        }
        _mm_storeu_pd(lanes.u, a.u01), _mm_storeu_pd(lanes.u + 2, a.u23);
        _mm_storeu_pd(lanes.v, a.v01), _mm_storeu_pd(lanes.v + 2, a.v23);
        _mm_storeu_pd(lanes.w, a.w01), _mm_storeu_pd(lanes.w + 2, a.w23);
    }
    warp::WarpLanes(p, lanes, x, xEnd, out);
}

} // namespace

int ippiWarpPerspective_8u_C4R_sse2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowSse2);
}

} // namespace veltrane::ipp
