// The perspective warp's AVX-512 variant: sixteen pixels per step. Same bytes as the
// generic code, by the same argument as the AVX2 variant (WarpPerspective_avx2.cpp): the
// homogeneous coordinates run in the generic code's four chains of additions, four
// 256-bit blocks of them per step; each position is divided, clamped and truncated with
// the same double operations, eight lanes at a time; the rest is exact integer work. The
// last pixels of a span are computed as a whole step and stored under a mask: a pixel
// past the span only ever reads the source region, because every position is clamped
// into it.
//
// The instructions are enabled per function (the attribute below), not for the file, so
// that the inline functions of the headers included here are compiled for the baseline
// processor and can never stand in for the generic code's copies.

// GCC 12 reports a false "(may be) used uninitialized" inside its own AVX-512 intrinsics
// (their placeholder for the unused merge operand); the warnings are silenced for them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <immintrin.h>

#define VELTRANE_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))

namespace veltrane::ipp {

namespace {

using warp::WarpPlan;

struct Constants {
    __m256d stepU, stepV, stepW;
    __m512d uHigh, vHigh;
    __m512i fuLow, fvLow, xiMax, yiMax, srcStep;
};

VELTRANE_AVX512 static inline Constants MakeConstants(const WarpPlan& p) {
    return {_mm256_set1_pd(p.step[0]),  _mm256_set1_pd(p.step[1]),
            _mm256_set1_pd(p.step[2]),  _mm512_set1_pd(p.uHigh),
            _mm512_set1_pd(p.vHigh),    _mm512_set1_epi32(p.fuLow),
            _mm512_set1_epi32(p.fvLow), _mm512_set1_epi32(p.xiMax),
            _mm512_set1_epi32(p.yiMax), _mm512_set1_epi32(int(p.srcStep))};
}

// Homogeneous coordinates of four consecutive pixels: one step of the four chains.
struct Block {
    __m256d u, v, w;
};

VELTRANE_AVX512 static inline Block Next(const Block& b, const Constants& c) {
    return {_mm256_add_pd(b.u, c.stepU), _mm256_add_pd(b.v, c.stepV), _mm256_add_pd(b.w, c.stepW)};
}

VELTRANE_AVX512 static inline __m512d Join(__m256d lo, __m256d hi) {
    return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1);
}

// Positions of eight pixels in 1/128 pixels, truncated, upper bound applied (the min
// returns the bound for a NaN, as FixedCoord does; the lower bound comes later).
VELTRANE_AVX512 static inline void Fixed8(const Block& a, const Block& b, const Constants& c,
                                          __m256i& fu, __m256i& fv) {
    const __m512d rw = _mm512_div_pd(_mm512_set1_pd(1.0), Join(a.w, b.w));
    fu = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_mul_pd(Join(a.u, b.u), rw), c.uHigh));
    fv = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_mul_pd(Join(a.v, b.v), rw), c.vHigh));
}

// Sixteen footprints: byte offsets of their top-left pixels, the horizontal weight bytes
// (128 - fx, fx, 128 - fx, fx) and the vertical 16-bit weights (128 - fy, fy).
struct Footprint16 {
    __m512i offset, wx, wy;
};

VELTRANE_AVX512 static inline Footprint16 Footprints16(const Block blocks[4], const Constants& c) {
    __m256i fu0, fv0, fu1, fv1;
    Fixed8(blocks[0], blocks[1], c, fu0, fv0);
    Fixed8(blocks[2], blocks[3], c, fu1, fv1);
    const __m512i fu =
        _mm512_max_epi32(_mm512_inserti64x4(_mm512_castsi256_si512(fu0), fu1, 1), c.fuLow);
    const __m512i fv =
        _mm512_max_epi32(_mm512_inserti64x4(_mm512_castsi256_si512(fv0), fv1, 1), c.fvLow);
    const __m512i xi = _mm512_min_epi32(_mm512_srai_epi32(fu, warp::kFracBits), c.xiMax);
    const __m512i yi = _mm512_min_epi32(_mm512_srai_epi32(fv, warp::kFracBits), c.yiMax);
    const __m512i fx = _mm512_sub_epi32(fu, _mm512_slli_epi32(xi, warp::kFracBits));
    const __m512i fy = _mm512_sub_epi32(fv, _mm512_slli_epi32(yi, warp::kFracBits));
    const __m512i one = _mm512_set1_epi32(warp::kFracOne);
    const __m512i wxPair = _mm512_or_si512(_mm512_sub_epi32(one, fx), _mm512_slli_epi32(fx, 8));
    Footprint16 f;
    f.offset = _mm512_add_epi32(_mm512_mullo_epi32(yi, c.srcStep), _mm512_slli_epi32(xi, 2));
    f.wx = _mm512_or_si512(wxPair, _mm512_slli_epi32(wxPair, 16));
    f.wy = _mm512_or_si512(_mm512_sub_epi32(one, fy), _mm512_slli_epi32(fy, 16));
    return f;
}

// The 16 bytes p00 p01 p10 p11 of one footprint.
VELTRANE_AVX512 static inline __m128i LoadFootprint(const unsigned char* top,
                                                    const unsigned char* bottom, unsigned offset) {
    const __m128d pair =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset)));
    return _mm_castpd_si128(_mm_loadh_pd(pair, reinterpret_cast<const double*>(bottom + offset)));
}

// The mapped warp's colour map in its affine form (ColourMap.h), and the alpha bytes it
// leaves alone.
struct MapVectors {
    __m512i multiplier, offset;
};

// Blue, green and red of the sixteen pixels (footprint bytes) := (v * multiplier + offset)
// >> 24, which FitColourMap checked against every table entry; alpha kept. The widening
// unpacks within each 128-bit lane, so the packs undo it in place.
VELTRANE_AVX512 static inline __m512i MapTexels(__m512i pixels, const MapVectors& m) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lo = _mm512_unpacklo_epi8(pixels, zero);
    const __m512i hi = _mm512_unpackhi_epi8(pixels, zero);
    __m512i q[4] = {_mm512_unpacklo_epi16(lo, zero), _mm512_unpackhi_epi16(lo, zero),
                    _mm512_unpacklo_epi16(hi, zero), _mm512_unpackhi_epi16(hi, zero)};
    for (__m512i& v : q) {
        v = _mm512_srli_epi32(_mm512_add_epi32(_mm512_mullo_epi32(v, m.multiplier), m.offset), 24);
    }
    const __m512i mapped =
        _mm512_packus_epi16(_mm512_packus_epi32(q[0], q[1]), _mm512_packus_epi32(q[2], q[3]));
    return _mm512_mask_blend_epi8(0x8888888888888888ull, mapped, pixels);
}

// Blends footprints Pick, Pick + 4, Pick + 8 and Pick + 12, one in each 128-bit lane; their
// weights are dword Pick of each lane of wx and wy. As in the AVX2 code: the channels are
// regrouped as (p00 p01 p10 p11) per channel and biased to signed bytes, one multiply-add
// of weight bytes gives each row's sum and a second the vertical sum; adding the bias back
// with the rounding term gives the exact weighted sum.
template <int Pick, bool Mapped>
VELTRANE_AVX512 static inline __m512i BlendFour(const unsigned char* top,
                                                const unsigned char* bottom, const unsigned* offset,
                                                const Footprint16& f, const MapVectors& map) {
    __m512i pixels = _mm512_castsi128_si512(LoadFootprint(top, bottom, offset[Pick]));
    pixels = _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 4]), 1);
    pixels = _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 8]), 2);
    pixels = _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 12]), 3);
    if (Mapped) {
        pixels = MapTexels(pixels, map);
    }
    const __m512i regroup =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    const __m512i bias = _mm512_set1_epi8(char(0x80));
    const __m512i grouped = _mm512_xor_si512(_mm512_shuffle_epi8(pixels, regroup), bias);
    const __m512i rows = _mm512_maddubs_epi16(
        _mm512_shuffle_epi32(f.wx, static_cast<_MM_PERM_ENUM>(Pick * 0x55)), grouped);
    const __m512i sum = _mm512_madd_epi16(
        rows, _mm512_shuffle_epi32(f.wy, static_cast<_MM_PERM_ENUM>(Pick * 0x55)));
    const __m512i unbias = _mm512_set1_epi32((1 << 21) + warp::kBlendRound);
    return _mm512_srli_epi32(_mm512_add_epi32(sum, unbias), warp::kBlendShift);
}

// The sixteen pixels of one step; lane L of the packed result holds pixels 4L .. 4L + 3.
template <bool Mapped>
VELTRANE_AVX512 static inline __m512i Warp16(const unsigned char* top, const unsigned char* bottom,
                                             const Footprint16& f, const MapVectors& map) {
    // Offsets are never negative: unsigned, they need no sign extension to address.
    alignas(64) unsigned offset[16];
    _mm512_store_si512(offset, f.offset);
    const __m512i p0 = BlendFour<0, Mapped>(top, bottom, offset, f, map);
    const __m512i p1 = BlendFour<1, Mapped>(top, bottom, offset, f, map);
    const __m512i p2 = BlendFour<2, Mapped>(top, bottom, offset, f, map);
    const __m512i p3 = BlendFour<3, Mapped>(top, bottom, offset, f, map);
    return _mm512_packus_epi16(_mm512_packs_epi32(p0, p1), _mm512_packs_epi32(p2, p3));
}

template <bool Mapped>
VELTRANE_AVX512 void WarpRowAvx512(const WarpPlan& p, int y, int xBegin, int xEnd) {
    warp::Lanes4 lanes = warp::LanesAt(p, y, xBegin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    // A one-column source has no 8-byte pairs; very large sources need wider offsets.
    if (p.dxBytes == 0 || !p.offsetsFit32) {
        warp::WarpLanes(p, lanes, xBegin, xEnd, out);
        return;
    }
    const Constants c = MakeConstants(p);
    MapVectors map{};
    if (Mapped) {
        map = {_mm512_set1_epi32(int(p.map->multiplier)), _mm512_set1_epi32(int(p.map->offset))};
    }
    const unsigned char* top = p.src;
    const unsigned char* bottom = p.src + p.dyBytes;
    Block blocks[4];
    blocks[0] = {_mm256_loadu_pd(lanes.u), _mm256_loadu_pd(lanes.v), _mm256_loadu_pd(lanes.w)};
    for (int x = xBegin; x <= xEnd; x += 16, out += 64) {
        blocks[1] = Next(blocks[0], c);
        blocks[2] = Next(blocks[1], c);
        blocks[3] = Next(blocks[2], c);
        const __m512i pixels = Warp16<Mapped>(top, bottom, Footprints16(blocks, c), map);
        const int left = xEnd - x + 1;
        if (left >= 16) {
            _mm512_storeu_si512(out, pixels);
        } else {
            _mm512_mask_storeu_epi32(out, static_cast<__mmask16>((1u << left) - 1), pixels);
        }
        blocks[0] = Next(blocks[3], c);
    }
    _mm256_zeroupper();
}

} // namespace

int ippiWarpPerspective_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                      IppiRect srcRoi, unsigned char* dst, int dstStep,
                                      IppiRect dstRoi, const double coeffs[3][3],
                                      int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowAvx512<false>);
}

int ippiWarpPerspectiveMapped_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                            IppiRect srcRoi, unsigned char* dst, int dstStep,
                                            IppiRect dstRoi, const double coeffs[3][3],
                                            int interpolation, const ColourMap& map) {
    // A map without the affine form is read through its table by the generic rows.
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         map.affine ? WarpRowAvx512<true> : warp::WarpRowGeneric, &map);
}

} // namespace veltrane::ipp
