// AVX-512 bloom row: sixteen pixels per step, the arithmetic of BloomRowVector.h (see there
// for why 16-bit lanes are exact) in every 128-bit lane, with mask registers for the
// comparisons and selections.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/BloomRowVector.h"

#include <cstddef>

namespace veltrane::ipp {

namespace {

// The same four 16-bit values for every pixel: blue, green, red, alpha.
VELTRANE_AVX512 inline __m512i Pixel4(int b, int g, int r, int a) {
    const auto word = [](int v) { return static_cast<long long>(static_cast<uint16_t>(v)); };
    return _mm512_set1_epi64(word(b) | word(g) << 16 | word(r) << 32 | word(a) << 48);
}

struct Constants {
    __m512i lumaWeights, gainHigh, gainLow, firstSaturating, caps, heldLift, heldDelta, byteMax;
};

VELTRANE_AVX512 inline Constants MakeConstants(const BloomRowParams& params) {
    const bloom::Factors f = bloom::FactorsOf(params);
    return {Pixel4(30, 149, 76, 0),
            _mm512_set1_epi16(short(f.gainHigh)),
            _mm512_set1_epi16(short(f.gainLow)),
            _mm512_set1_epi16(short(f.firstSaturating)),
            Pixel4(params.capBlue, params.capGreen, params.capRed, 0),
            _mm512_set1_epi16(short(bloom::kHeldLift)),
            _mm512_set1_epi16(short(bloom::kHeldDelta)),
            _mm512_set1_epi16(255)};
}

// Luma of the pixels in 16-bit lanes [b g r a ...], spread over each pixel's lanes.
VELTRANE_AVX512 inline __m512i SpreadLuma(__m512i pixels, __m512i w) {
    __m512i sums = _mm512_madd_epi16(pixels, w); // [30b+149g, 76r] per pixel
    sums = _mm512_add_epi32(sums, _mm512_srli_epi64(sums, 32));
    sums = _mm512_srli_epi32(sums, 8);
    return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sums, 0x00), 0x00);
}

// bloom::Brighten on 512-bit registers.
VELTRANE_AVX512 inline __m512i Brighten(__m512i p, __m512i q, const Constants& k) {
    constexpr __mmask32 kColourLanes = 0x77777777u; // blue, green, red of every pixel
    const __m512i own = SpreadLuma(p, k.lumaWeights);
    const __m512i blurred = SpreadLuma(q, k.lumaWeights);
    const __m512i low = _mm512_srli_epi16(_mm512_mullo_epi16(blurred, k.gainLow), 8);
    const __m512i high = _mm512_mullo_epi16(blurred, k.gainHigh); // exact below saturation
    const __mmask32 saturated = _mm512_cmpgt_epi16_mask(blurred, k.firstSaturating);
    __m512i lift = _mm512_min_epi16(_mm512_add_epi16(high, low), k.heldLift);
    lift = _mm512_mask_blend_epi16(saturated, lift, k.heldLift);
    const __m512i delta = _mm512_min_epi16(_mm512_subs_epu16(lift, own), k.heldDelta);
    const __m512i rise = _mm512_srli_epi16(_mm512_mullo_epi16(delta, k.caps), 8);
    const __m512i colours = _mm512_min_epi16(_mm512_add_epi16(p, rise), k.caps);
    const __m512i alpha = _mm512_min_epi16(_mm512_max_epi16(p, lift), k.byteMax);
    return _mm512_mask_blend_epi16(kColourLanes, alpha, colours);
}

} // namespace

// The image row is read this many steps ahead: it usually comes from memory, while the
// blur beside it is in the cache.
constexpr int kAheadSteps = 24;

VELTRANE_AVX512 void BloomRow_avx512(unsigned char* p, const unsigned char* q, int width,
                                     const BloomRowParams& params) {
    const Constants k = MakeConstants(params);
    const __m512i zero = _mm512_setzero_si512();
    int x = 0;
    // Unpacking within each 128-bit lane and packing back keeps the pixel order.
    for (; x + 16 <= width; x += 16) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        if (x + 16 * kAheadSteps < width) {
            _mm_prefetch(reinterpret_cast<const char*>(pixels + 64 * kAheadSteps), _MM_HINT_T0);
        }
        const __m512i pv = _mm512_loadu_si512(pixels);
        const __m512i qv = _mm512_loadu_si512(q + 4 * ptrdiff_t(x));
        const __m512i first =
            Brighten(_mm512_unpacklo_epi8(pv, zero), _mm512_unpacklo_epi8(qv, zero), k);
        const __m512i second =
            Brighten(_mm512_unpackhi_epi8(pv, zero), _mm512_unpackhi_epi8(qv, zero), k);
        _mm512_storeu_si512(pixels, _mm512_packus_epi16(first, second));
    }
    _mm256_zeroupper();
    BloomRow_avx2(p + 4 * ptrdiff_t(x), q + 4 * ptrdiff_t(x), width - x, params);
}

} // namespace veltrane::ipp
