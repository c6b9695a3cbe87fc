// AVX-512 tone row: the AVX2 code on eight pixels per vector of doubles, one vector per
// colour channel. The same double products, sum, clamp (max with 0, then min with 255, NaN
// included) and truncation, lane by lane, so the bytes are the generic code's.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/ToneRow.h"

#include <cstddef>
#include <cstring>

namespace veltrane::ipp {

namespace {

struct ToneVectors {
    __m512d scale;
    __m512d weights[3];
    __m512d zero;
    __m512d byteMax;
};

VELTRANE_AVX512 inline __m256i ToneChannel(__m256i values, __m512d curve, __m512d weight,
                                           const ToneVectors& k) {
    const __m512d v = _mm512_cvtepi32_pd(values);
    const __m512d x = _mm512_add_pd(_mm512_mul_pd(k.scale, v), _mm512_mul_pd(weight, curve));
    return _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_max_pd(x, k.zero), k.byteMax));
}

// The curve value of one pixel, its sum taken from the bytes in memory.
inline double CurveOf(const unsigned char* pixel, const double* curve) {
    return curve[pixel[0] + pixel[1] + pixel[2]];
}

// Eight pixels at p toned in place (alpha kept).
VELTRANE_AVX512 inline void TonePixels(unsigned char* p, const double* curve,
                                       const ToneVectors& k) {
    const __m512d c =
        _mm512_setr_pd(CurveOf(p, curve), CurveOf(p + 4, curve), CurveOf(p + 8, curve),
                       CurveOf(p + 12, curve), CurveOf(p + 16, curve), CurveOf(p + 20, curve),
                       CurveOf(p + 24, curve), CurveOf(p + 28, curve));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i b = ToneChannel(_mm256_and_si256(pixels, byteMask), c, k.weights[0], k);
    const __m256i g =
        ToneChannel(_mm256_and_si256(_mm256_srli_epi32(pixels, 8), byteMask), c, k.weights[1], k);
    const __m256i r =
        ToneChannel(_mm256_and_si256(_mm256_srli_epi32(pixels, 16), byteMask), c, k.weights[2], k);
    const __m256i alpha = _mm256_andnot_si256(_mm256_set1_epi32(0x00FFFFFF), pixels);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                        _mm256_or_si256(_mm256_or_si256(b, _mm256_slli_epi32(g, 8)),
                                        _mm256_or_si256(_mm256_slli_epi32(r, 16), alpha)));
}

} // namespace

VELTRANE_AVX512 void ToneRow_avx512(unsigned char* p, int width, const ToneRowTable& table) {
    const ToneVectors k{_mm512_set1_pd(table.scale),
                        {_mm512_set1_pd(table.weights[0]), _mm512_set1_pd(table.weights[1]),
                         _mm512_set1_pd(table.weights[2])},
                        _mm512_setzero_pd(),
                        _mm512_set1_pd(255.0)};
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        TonePixels(pixels, table.curve, k);
        TonePixels(pixels + 32, table.curve, k);
    }
    // The last pixels through full vectors of copies, so the tail needs no other code.
    if (x < width) {
        alignas(32) unsigned char tail[64] = {};
        const size_t bytes = size_t(width - x) * 4;
        std::memcpy(tail, p + 4 * ptrdiff_t(x), bytes);
        TonePixels(tail, table.curve, k);
        TonePixels(tail + 32, table.curve, k);
        std::memcpy(p + 4 * ptrdiff_t(x), tail, bytes);
    }
    _mm256_zeroupper();
}

} // namespace veltrane::ipp
