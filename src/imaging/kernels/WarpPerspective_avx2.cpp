// The perspective warp's AVX2 variant. Same bytes as the generic code: the sample
// positions are computed with the same double operations, four pixels per vector (IEEE
// lanes round like scalars), then converted and clamped in integers exactly as
// WarpPerspectiveInternal.h does. The bilinear sum is split into a horizontal and a
// vertical multiply-add; both intermediate sums are exact, so the result is the same
// weighted sum rounded the same way.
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
    __m256i xiMax, yiMax, step;
};

static inline Lanes MakeLanes(const WarpPlan& p, const RowOrigin& o) {
    return {_mm256_set1_pd(p.inv[0][0]),
            _mm256_set1_pd(p.inv[1][0]),
            _mm256_set1_pd(p.inv[2][0]),
            _mm256_set1_pd(o.u),
            _mm256_set1_pd(o.v),
            _mm256_set1_pd(o.w),
            _mm256_set1_pd(p.uMin),
            _mm256_set1_pd(p.uMax),
            _mm256_set1_pd(p.vMin),
            _mm256_set1_pd(p.vMax),
            _mm256_set1_epi32(p.xiMax),
            _mm256_set1_epi32(p.yiMax),
            _mm256_set1_epi32(int(p.srcStep))};
}

// Positions of four columns in 1/128 pixels, as the generic code computes them.
static inline void Fixed4(const Lanes& l, __m256d xd, __m128i& fu, __m128i& fv) {
    const __m256d bigU = _mm256_add_pd(_mm256_mul_pd(l.i00, xd), l.u);
    const __m256d bigV = _mm256_add_pd(_mm256_mul_pd(l.i10, xd), l.v);
    const __m256d bigW = _mm256_add_pd(_mm256_mul_pd(l.i20, xd), l.w);
    const __m256d rw = _mm256_div_pd(_mm256_set1_pd(1.0), bigW);
    const __m256d u = _mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(bigU, rw), l.uMin), l.uMax);
    const __m256d v = _mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(bigV, rw), l.vMin), l.vMax);
    const __m256d half = _mm256_set1_pd(0.5);
    fu = _mm256_cvttpd_epi32(_mm256_add_pd(u, half));
    fv = _mm256_cvttpd_epi32(_mm256_add_pd(v, half));
}

// Eight footprints: byte offsets of their top-left pixels, the horizontal weight bytes
// (128 - fx, fx, 128 - fx, fx) and the vertical 16-bit weights (128 - fy, fy).
struct Footprint8 {
    __m256i offset, wx, wy;
};

static inline Footprint8 Footprints8(const Lanes& l, __m256d xd) {
    __m128i fu0, fv0, fu1, fv1;
    Fixed4(l, xd, fu0, fv0);
    Fixed4(l, _mm256_add_pd(xd, _mm256_set1_pd(4.0)), fu1, fv1);
    const __m256i fu = _mm256_set_m128i(fu1, fu0);
    const __m256i fv = _mm256_set_m128i(fv1, fv0);
    const __m256i xi = _mm256_min_epi32(_mm256_srai_epi32(fu, warp::kFracBits), l.xiMax);
    const __m256i yi = _mm256_min_epi32(_mm256_srai_epi32(fv, warp::kFracBits), l.yiMax);
    const __m256i fx = _mm256_sub_epi32(fu, _mm256_slli_epi32(xi, warp::kFracBits));
    const __m256i fy = _mm256_sub_epi32(fv, _mm256_slli_epi32(yi, warp::kFracBits));
    const __m256i one = _mm256_set1_epi32(warp::kFracOne);
    const __m256i wxPair = _mm256_or_si256(_mm256_sub_epi32(one, fx), _mm256_slli_epi32(fx, 8));
    Footprint8 f;
    f.offset = _mm256_add_epi32(_mm256_mullo_epi32(yi, l.step), _mm256_slli_epi32(xi, 2));
    f.wx = _mm256_or_si256(wxPair, _mm256_slli_epi32(wxPair, 16));
    f.wy = _mm256_or_si256(_mm256_sub_epi32(one, fy), _mm256_slli_epi32(fy, 16));
    return f;
}

// Two footprints' 16 bytes each, p00 p01 p10 p11: pixel j in the low 128-bit lane and
// pixel j + 1 in the high one.
static inline __m256i LoadTwo(const unsigned char* top, const unsigned char* bottom,
                              const int* offset) {
    const __m128i a = _mm_castpd_si128(_mm_loadh_pd(
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset[0]))),
        reinterpret_cast<const double*>(bottom + offset[0])));
    const __m128i b = _mm_castpd_si128(_mm_loadh_pd(
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset[1]))),
        reinterpret_cast<const double*>(bottom + offset[1])));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

// Blends two footprints (see LoadTwo) whose weights sit in dwords `pick` of wx and wy:
// the channels are regrouped as (p00 p01 p10 p11) per channel, the pixels biased to
// signed bytes so one multiply-add of weight bytes gives each row's horizontal sum
// (less 128 * 128), and a second multiply-add the vertical sum (less 2^21); adding the
// bias back with the rounding term gives the exact weighted sum of the generic code.
static inline __m256i BlendTwo(__m256i pixels, const Footprint8& f, __m256i pick) {
    const __m256i regroup = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                             0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i grouped = _mm256_xor_si256(_mm256_shuffle_epi8(pixels, regroup), bias);
    const __m256i rows = _mm256_maddubs_epi16(_mm256_permutevar8x32_epi32(f.wx, pick), grouped);
    const __m256i sum = _mm256_madd_epi16(rows, _mm256_permutevar8x32_epi32(f.wy, pick));
    const __m256i unbias = _mm256_set1_epi32((1 << 21) + warp::kBlendRound);
    return _mm256_srli_epi32(_mm256_add_epi32(sum, unbias), warp::kBlendShift);
}

static inline void Warp8(const unsigned char* top, const unsigned char* bottom, const Footprint8& f,
                         unsigned char* out) {
    alignas(32) int offset[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset), f.offset);
    const __m256i ab =
        BlendTwo(LoadTwo(top, bottom, offset), f, _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
    const __m256i cd =
        BlendTwo(LoadTwo(top, bottom, offset + 2), f, _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3));
    const __m256i ef =
        BlendTwo(LoadTwo(top, bottom, offset + 4), f, _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5));
    const __m256i gh =
        BlendTwo(LoadTwo(top, bottom, offset + 6), f, _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7));
    // Lanes hold A C E G and B D F H after packing; one permute puts them in order.
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packs_epi32(ab, cd), _mm256_packs_epi32(ef, gh));
    const __m256i ordered =
        _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ordered);
}

void WarpRowAvx2(const WarpPlan& p, int y, int xBegin, int xEnd) {
    if (p.dxBytes == 0 || !p.offsetsFit32) {
        warp::WarpRowGeneric(p, y, xBegin, xEnd); // no 8-byte pairs, or offsets too wide
        return;
    }
    const RowOrigin origin = warp::RowStart(p, y);
    const Lanes lanes = MakeLanes(p, origin);
    const unsigned char* top = p.src;
    const unsigned char* bottom = p.src + p.dyBytes;
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    __m256d xd = _mm256_setr_pd(double(xBegin), double(xBegin) + 1.0, double(xBegin) + 2.0,
                                double(xBegin) + 3.0);
    const __m256d eight = _mm256_set1_pd(8.0);
    int x = xBegin;
    for (; xEnd - x >= 7; x += 8, out += 32, xd = _mm256_add_pd(xd, eight)) {
        Warp8(top, bottom, Footprints8(lanes, xd), out);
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
