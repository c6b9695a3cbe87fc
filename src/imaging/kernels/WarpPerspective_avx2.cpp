// The perspective warp's AVX2 variant. Same bytes as the generic code: the sample
// positions are computed with the same double operations, four pixels per vector (IEEE
// lanes round like scalars), then converted, clamped and blended in integers exactly as
// WarpPerspectiveInternal.h does. The 2x2 footprints are fetched with gathers of 8-byte
// pixel pairs.
//
// Only intrinsics and this file's static helpers are used here, so nothing compiled for
// this instruction set can be shared with the generic code by the linker.
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <immintrin.h>

namespace veltrane::ipp {

namespace {

using warp::RowOrigin;
using warp::WarpPlan;

struct Lanes {
    __m256d i00, i10, i20, u, v, w;
    __m256d uMin, uMax, vMin, vMax;
    __m128i xiMax, yiMax, step;
};

static inline Lanes MakeLanes(const WarpPlan& p, const RowOrigin& o) {
    return {_mm256_set1_pd(p.inv[0][0]),   _mm256_set1_pd(p.inv[1][0]), _mm256_set1_pd(p.inv[2][0]),
            _mm256_set1_pd(o.u),           _mm256_set1_pd(o.v),         _mm256_set1_pd(o.w),
            _mm256_set1_pd(p.uMin),        _mm256_set1_pd(p.uMax),      _mm256_set1_pd(p.vMin),
            _mm256_set1_pd(p.vMax),        _mm_set1_epi32(p.xiMax),     _mm_set1_epi32(p.yiMax),
            _mm_set1_epi32(int(p.srcStep))};
}

// Byte offsets of the four footprints of columns x..x+3 and their 16-bit weight pairs:
// left = w00 | w10 << 16 (for p00, p10), right = w01 | w11 << 16 (for p01, p11).
struct Quad4 {
    __m128i offset, left, right;
};

static inline Quad4 Footprints(const Lanes& l, __m256d xd) {
    const __m256d bigU = _mm256_add_pd(_mm256_mul_pd(l.i00, xd), l.u);
    const __m256d bigV = _mm256_add_pd(_mm256_mul_pd(l.i10, xd), l.v);
    const __m256d bigW = _mm256_add_pd(_mm256_mul_pd(l.i20, xd), l.w);
    const __m256d rw = _mm256_div_pd(_mm256_set1_pd(1.0), bigW);
    __m256d u = _mm256_mul_pd(bigU, rw);
    __m256d v = _mm256_mul_pd(bigV, rw);
    u = _mm256_min_pd(_mm256_max_pd(u, l.uMin), l.uMax);
    v = _mm256_min_pd(_mm256_max_pd(v, l.vMin), l.vMax);
    const __m256d scale = _mm256_set1_pd(warp::kFracScale);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m128i fu = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(u, scale), half));
    const __m128i fv = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(v, scale), half));
    const __m128i xi = _mm_min_epi32(_mm_srai_epi32(fu, warp::kFracBits), l.xiMax);
    const __m128i yi = _mm_min_epi32(_mm_srai_epi32(fv, warp::kFracBits), l.yiMax);
    const __m128i fx = _mm_sub_epi32(fu, _mm_slli_epi32(xi, warp::kFracBits));
    const __m128i fy = _mm_sub_epi32(fv, _mm_slli_epi32(yi, warp::kFracBits));
    const __m128i one = _mm_set1_epi32(warp::kFracOne);
    const __m128i gx = _mm_sub_epi32(one, fx);
    const __m128i gy = _mm_sub_epi32(one, fy);
    Quad4 q;
    q.offset = _mm_add_epi32(_mm_mullo_epi32(yi, l.step), _mm_slli_epi32(xi, 2));
    q.left = _mm_or_si128(_mm_mullo_epi32(gx, gy), _mm_slli_epi32(_mm_mullo_epi32(gx, fy), 16));
    q.right = _mm_or_si128(_mm_mullo_epi32(fx, gy), _mm_slli_epi32(_mm_mullo_epi32(fx, fy), 16));
    return q;
}

// Blends pixels A, B, C, D: top and bottom hold their 8-byte pairs (p00 p01, p10 p11).
// Interleaving top with bottom bytes puts A and C in the low half of each 128-bit lane
// and B and D in the high half, so each weight pair must be spread the same way.
static inline __m128i Blend4(__m256i top, __m256i bottom, const Quad4& q) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ac = _mm256_unpacklo_epi8(top, bottom);
    const __m256i bd = _mm256_unpackhi_epi8(top, bottom);
    const __m256i spreadAC = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i spreadBD = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i left = _mm256_castsi128_si256(q.left);
    const __m256i right = _mm256_castsi128_si256(q.right);
    __m256i sumAC =
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi8(ac, zero),
                                           _mm256_permutevar8x32_epi32(left, spreadAC)),
                         _mm256_madd_epi16(_mm256_unpackhi_epi8(ac, zero),
                                           _mm256_permutevar8x32_epi32(right, spreadAC)));
    __m256i sumBD =
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi8(bd, zero),
                                           _mm256_permutevar8x32_epi32(left, spreadBD)),
                         _mm256_madd_epi16(_mm256_unpackhi_epi8(bd, zero),
                                           _mm256_permutevar8x32_epi32(right, spreadBD)));
    const __m256i round = _mm256_set1_epi32(warp::kBlendRound);
    sumAC = _mm256_srli_epi32(_mm256_add_epi32(sumAC, round), warp::kBlendShift);
    sumBD = _mm256_srli_epi32(_mm256_add_epi32(sumBD, round), warp::kBlendShift);
    // Lane 0: A, B; lane 1: C, D (16-bit, then bytes in each lane's low 8 bytes).
    __m256i packed = _mm256_packs_epi32(sumAC, sumBD);
    packed = _mm256_packus_epi16(packed, packed);
    packed = _mm256_permute4x64_epi64(packed, 0x08);
    return _mm256_castsi256_si128(packed);
}

void WarpRowAvx2(const WarpPlan& p, int y, int xBegin, int xEnd) {
    if (p.dxBytes == 0 || !p.offsetsFit32) {
        warp::WarpRowGeneric(p, y, xBegin, xEnd); // no 8-byte pairs, or offsets too wide
        return;
    }
    const RowOrigin origin = warp::RowStart(p, y);
    const Lanes lanes = MakeLanes(p, origin);
    const long long* top = reinterpret_cast<const long long*>(p.src);
    const long long* bottom = reinterpret_cast<const long long*>(p.src + p.dyBytes);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    __m256d xd = _mm256_setr_pd(double(xBegin), double(xBegin) + 1.0, double(xBegin) + 2.0,
                                double(xBegin) + 3.0);
    const __m256d four = _mm256_set1_pd(4.0);
    int x = xBegin;
    for (; xEnd - x >= 3; x += 4, out += 16, xd = _mm256_add_pd(xd, four)) {
        const Quad4 q = Footprints(lanes, xd);
        const __m256i t = _mm256_i32gather_epi64(top, q.offset, 1);
        const __m256i b = _mm256_i32gather_epi64(bottom, q.offset, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Blend4(t, b, q));
    }
    for (; x <= xEnd; ++x, out += 4) {
        warp::WarpPixel(p, origin, x, out);
    }
}

} // namespace

int ippiWarpPerspective_8u_C4R_avx2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowAvx2);
}

} // namespace veltrane::ipp
