// SSE2 tone row: the generic double arithmetic two pixels per register, four pixels per
// step; the curve is looked up per pixel with plain loads. The clamp is max with 0, then
// min with 255 (NaN gives 0, as in the generic selects).
#include "imaging/kernels/ToneRow.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstring>

namespace veltrane::ipp {

namespace {

struct ToneVectors {
    __m128d scale;
    __m128d weights[3];
    __m128d zero;
    __m128d byteMax;
};

// Two channel values (the low two 32-bit lanes) toned; results in the low two lanes.
inline __m128i ToneTwo(__m128i values, __m128d curve, __m128d weight, const ToneVectors& k) {
    const __m128d v = _mm_cvtepi32_pd(values);
    const __m128d x = _mm_add_pd(_mm_mul_pd(k.scale, v), _mm_mul_pd(weight, curve));
    return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(x, k.zero), k.byteMax));
}

// One channel of four pixels (32-bit lanes) toned.
inline __m128i ToneChannel(__m128i values, __m128d curveLow, __m128d curveHigh, __m128d weight,
                           const ToneVectors& k) {
    const __m128i low = ToneTwo(values, curveLow, weight, k);
    const __m128i high = ToneTwo(_mm_shuffle_epi32(values, 0xEE), curveHigh, weight, k);
    return _mm_unpacklo_epi64(low, high);
}

inline __m128i TonePixels(__m128i pixels, const double* curve, const ToneVectors& k) {
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i blue = _mm_and_si128(pixels, byteMask);
    const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), byteMask);
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), byteMask);
    alignas(16) int32_t sums[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums),
                    _mm_add_epi32(_mm_add_epi32(blue, green), red));
    const __m128d low = _mm_loadh_pd(_mm_load_sd(curve + sums[0]), curve + sums[1]);
    const __m128d high = _mm_loadh_pd(_mm_load_sd(curve + sums[2]), curve + sums[3]);
    const __m128i b = ToneChannel(blue, low, high, k.weights[0], k);
    const __m128i g = ToneChannel(green, low, high, k.weights[1], k);
    const __m128i r = ToneChannel(red, low, high, k.weights[2], k);
    const __m128i alpha = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), pixels);
    return _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                        _mm_or_si128(_mm_slli_epi32(r, 16), alpha));
}

} // namespace

void ToneRow_sse2(unsigned char* p, int width, const ToneRowTable& table) {
    const ToneVectors k{_mm_set1_pd(table.scale),
                        {_mm_set1_pd(table.weights[0]), _mm_set1_pd(table.weights[1]),
                         _mm_set1_pd(table.weights[2])},
                        _mm_setzero_pd(),
                        _mm_set1_pd(255.0)};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), TonePixels(v, table.curve, k));
    }
    // The last pixels through a full vector of copies, so the tail needs no other code.
    if (x < width) {
        alignas(16) unsigned char tail[16] = {};
        const size_t bytes = size_t(width - x) * 4;
        std::memcpy(tail, p + 4 * ptrdiff_t(x), bytes);
        _mm_store_si128(
            reinterpret_cast<__m128i*>(tail),
            TonePixels(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)), table.curve, k));
        std::memcpy(p + 4 * ptrdiff_t(x), tail, bytes);
    }
}

} // namespace veltrane::ipp
