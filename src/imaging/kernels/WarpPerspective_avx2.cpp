// The perspective warp's AVX2 variant. Same bytes as the generic code: the four lanes of
// homogeneous coordinates are the generic code's four chains of additions, and each
// position is divided, clamped and truncated with the same double operations (IEEE lanes
// round like scalars); then everything is integer. The lower clamp is applied after
// truncating, which gives the same integer (see FixedCoord). The bilinear sum is split
// into a horizontal and a vertical multiply-add; both partial sums are exact, so the
// result is the generic code's weighted sum, rounded the same way.
//
// Only intrinsics and this file's static helpers are used here, so nothing compiled for
// this instruction set can be shared with the generic code by the linker.
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <immintrin.h>

namespace veltrane::ipp {

namespace {

using warp::WarpPlan;

struct Constants {
    __m256d stepU, stepV, stepW, uHigh, vHigh;
    __m256i fuLow, fvLow, xiMax, yiMax, srcStep;
};

static inline Constants MakeConstants(const WarpPlan& p) {
    return {_mm256_set1_pd(p.step[0]),  _mm256_set1_pd(p.step[1]),
            _mm256_set1_pd(p.step[2]),  _mm256_set1_pd(p.uHigh),
            _mm256_set1_pd(p.vHigh),    _mm256_set1_epi32(p.fuLow),
            _mm256_set1_epi32(p.fvLow), _mm256_set1_epi32(p.xiMax),
            _mm256_set1_epi32(p.yiMax), _mm256_set1_epi32(int(p.srcStep))};
}

// Homogeneous coordinates of four consecutive pixels.
struct Block {
    __m256d u, v, w;
};

static inline Block Next(const Block& b, const Constants& c) {
    return {_mm256_add_pd(b.u, c.stepU), _mm256_add_pd(b.v, c.stepV), _mm256_add_pd(b.w, c.stepW)};
}

// Positions in 1/128 pixels, truncated, upper bound applied (lower bound comes later).
static inline void Fixed4(const Block& b, const Constants& c, __m128i& fu, __m128i& fv) {
    const __m256d rw = _mm256_div_pd(_mm256_set1_pd(1.0), b.w);
    fu = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_mul_pd(b.u, rw), c.uHigh));
    fv = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_mul_pd(b.v, rw), c.vHigh));
}

// Eight footprints: byte offsets of their top-left pixels, the horizontal weight bytes
// (128 - fx, fx, 128 - fx, fx) and the vertical 16-bit weights (128 - fy, fy).
struct Footprint8 {
    __m256i offset, wx, wy;
};

static inline Footprint8 Footprints8(const Block& a, const Block& b, const Constants& c) {
    __m128i fu0, fv0, fu1, fv1;
    Fixed4(a, c, fu0, fv0);
    Fixed4(b, c, fu1, fv1);
    const __m256i fu = _mm256_max_epi32(_mm256_set_m128i(fu1, fu0), c.fuLow);
    const __m256i fv = _mm256_max_epi32(_mm256_set_m128i(fv1, fv0), c.fvLow);
    const __m256i xi = _mm256_min_epi32(_mm256_srai_epi32(fu, warp::kFracBits), c.xiMax);
    const __m256i yi = _mm256_min_epi32(_mm256_srai_epi32(fv, warp::kFracBits), c.yiMax);
    const __m256i fx = _mm256_sub_epi32(fu, _mm256_slli_epi32(xi, warp::kFracBits));
    const __m256i fy = _mm256_sub_epi32(fv, _mm256_slli_epi32(yi, warp::kFracBits));
    const __m256i one = _mm256_set1_epi32(warp::kFracOne);
    const __m256i wxPair = _mm256_or_si256(_mm256_sub_epi32(one, fx), _mm256_slli_epi32(fx, 8));
    Footprint8 f;
    f.offset = _mm256_add_epi32(_mm256_mullo_epi32(yi, c.srcStep), _mm256_slli_epi32(xi, 2));
    f.wx = _mm256_or_si256(wxPair, _mm256_slli_epi32(wxPair, 16));
    f.wy = _mm256_or_si256(_mm256_sub_epi32(one, fy), _mm256_slli_epi32(fy, 16));
    return f;
}

// The 16 bytes p00 p01 p10 p11 of one footprint.
static inline __m128i LoadFootprint(const unsigned char* top, const unsigned char* bottom,
                                    unsigned offset) {
    const __m128d pair =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset)));
    return _mm_castpd_si128(_mm_loadh_pd(pair, reinterpret_cast<const double*>(bottom + offset)));
}

// Blends footprint k (low 128-bit lane) and k + 4 (high lane), whose weights are dwords
// k and k + 4 of wx and wy, i.e. dword k of each lane: broadcast by `Pick`. The channels
// are regrouped as (p00 p01 p10 p11) per channel and biased to signed bytes, so one
// multiply-add of weight bytes gives each row's horizontal sum (less 128 * 128) and a
// second one the vertical sum (less 2^21); adding the bias back with the rounding term
// gives the generic code's exact weighted sum.
template <int Pick>
static inline __m256i BlendTwo(const unsigned char* top, const unsigned char* bottom,
                               const unsigned* offset, const Footprint8& f) {
    const __m256i pixels =
        _mm256_inserti128_si256(_mm256_castsi128_si256(LoadFootprint(top, bottom, offset[Pick])),
                                LoadFootprint(top, bottom, offset[Pick + 4]), 1);
    const __m256i regroup = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                             0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i grouped = _mm256_xor_si256(_mm256_shuffle_epi8(pixels, regroup), bias);
    const __m256i rows = _mm256_maddubs_epi16(_mm256_shuffle_epi32(f.wx, Pick * 0x55), grouped);
    const __m256i sum = _mm256_madd_epi16(rows, _mm256_shuffle_epi32(f.wy, Pick * 0x55));
    const __m256i unbias = _mm256_set1_epi32((1 << 21) + warp::kBlendRound);
    return _mm256_srli_epi32(_mm256_add_epi32(sum, unbias), warp::kBlendShift);
}

static inline void Warp8(const unsigned char* top, const unsigned char* bottom, const Footprint8& f,
                         unsigned char* out) {
    // Offsets are never negative: unsigned, they need no sign extension to address.
    alignas(32) unsigned offset[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset), f.offset);
    const __m256i p04 = BlendTwo<0>(top, bottom, offset, f);
    const __m256i p15 = BlendTwo<1>(top, bottom, offset, f);
    const __m256i p26 = BlendTwo<2>(top, bottom, offset, f);
    const __m256i p37 = BlendTwo<3>(top, bottom, offset, f);
    // Packing leaves pixels 0 1 2 3 in the low lane and 4 5 6 7 in the high one.
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packs_epi32(p04, p15), _mm256_packs_epi32(p26, p37));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
}

void WarpRowAvx2(const WarpPlan& p, int y, int xBegin, int xEnd) {
    warp::Lanes4 lanes = warp::LanesAt(p, y, xBegin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    int x = xBegin;
    // A one-column source has no 8-byte pairs; very large sources need wider offsets.
    if (p.dxBytes != 0 && p.offsetsFit32) {
        const Constants c = MakeConstants(p);
        const unsigned char* top = p.src;
        const unsigned char* bottom = p.src + p.dyBytes;
        Block a{_mm256_loadu_pd(lanes.u), _mm256_loadu_pd(lanes.v), _mm256_loadu_pd(lanes.w)};
        for (; xEnd - x >= 7; x += 8, out += 32) {
            const Block b = Next(a, c);
            Warp8(top, bottom, Footprints8(a, b, c), out);
            a = Next(b, c);
        }
        _mm256_storeu_pd(lanes.u, a.u);
        _mm256_storeu_pd(lanes.v, a.v);
        _mm256_storeu_pd(lanes.w, a.w);
    }
    warp::WarpLanes(p, lanes, x, xEnd, out);
}

} // namespace

int ippiWarpPerspective_8u_C4R_avx2(const unsigned char* src, IppiSize srcSize, int srcStep,
                                    IppiRect srcRoi, unsigned char* dst, int dstStep,
                                    IppiRect dstRoi, const double coeffs[3][3], int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowAvx2);
}

} // namespace veltrane::ipp
