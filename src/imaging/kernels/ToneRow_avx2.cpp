// AVX2 tone row: four pixels per vector of doubles, one vector per colour channel. The
// curve is looked up per pixel with plain loads (a gather is slower here);
// the products, the sum, the clamp (max with 0, then min with 255, which is what the
// generic selects compile to, NaN included) and the truncation are the generic code's
// double operations, lane by lane. No vector constant lives at namespace scope: nothing
// here may run before the dispatch has checked that the processor has AVX2.
#include "imaging/kernels/ToneRow.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace veltrane::ipp {

namespace {

struct ToneVectors {
    __m256d scale;
    __m256d weights[3];
    __m256d zero;
    __m256d byteMax;
};

inline __m128i ToneChannel(__m128i values, __m256d curve, __m256d weight, const ToneVectors& k) {
    const __m256d v = _mm256_cvtepi32_pd(values);
    const __m256d x = _mm256_add_pd(_mm256_mul_pd(k.scale, v), _mm256_mul_pd(weight, curve));
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(x, k.zero), k.byteMax));
}

// The curve value of one pixel. The sum is taken from the bytes in memory with scalar
// loads, which is cheaper than extracting it from a vector lane by lane.
inline double CurveOf(const unsigned char* pixel, const double* curve) {
    return curve[pixel[0] + pixel[1] + pixel[2]];
}

// Four pixels at p toned in place (alpha kept).
inline void TonePixels(unsigned char* p, const double* curve, const ToneVectors& k) {
    const __m256d c = _mm256_setr_pd(CurveOf(p, curve), CurveOf(p + 4, curve),
                                     CurveOf(p + 8, curve), CurveOf(p + 12, curve));
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i b = ToneChannel(_mm_and_si128(pixels, byteMask), c, k.weights[0], k);
    const __m128i g =
        ToneChannel(_mm_and_si128(_mm_srli_epi32(pixels, 8), byteMask), c, k.weights[1], k);
    const __m128i r =
        ToneChannel(_mm_and_si128(_mm_srli_epi32(pixels, 16), byteMask), c, k.weights[2], k);
    const __m128i alpha = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), pixels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                                  _mm_or_si128(_mm_slli_epi32(r, 16), alpha)));
}

} // namespace

void ToneRow_avx2(unsigned char* p, int width, const ToneRowTable& table) {
    const ToneVectors k{_mm256_set1_pd(table.scale),
                        {_mm256_set1_pd(table.weights[0]), _mm256_set1_pd(table.weights[1]),
                         _mm256_set1_pd(table.weights[2])},
                        _mm256_setzero_pd(),
                        _mm256_set1_pd(255.0)};
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        TonePixels(pixels, table.curve, k);
        TonePixels(pixels + 16, table.curve, k);
    }
    // The last pixels through a full vector of copies, so the tail needs no other code.
    if (x < width) {
        alignas(16) unsigned char tail[32] = {};
        const size_t bytes = size_t(width - x) * 4;
        std::memcpy(tail, p + 4 * ptrdiff_t(x), bytes);
        TonePixels(tail, table.curve, k);
        TonePixels(tail + 16, table.curve, k);
        std::memcpy(p + 4 * ptrdiff_t(x), tail, bytes);
    }
    _mm256_zeroupper();
}

} // namespace veltrane::ipp
