#include "render3d/BloomBrightener.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrane {
namespace {

inline int32_t Luma(const unsigned char* p) {
    return (76 * p[2] + 149 * p[1] + 30 * p[0]) >> 8;
}

#if defined(__SSE2__)
// The vector path works in 16-bit lanes. Two clamps make that exact:
// - U is only ever compared with S (at most 255) and alpha (at most 255), and enters the
//   colours as delta; once delta reaches 257, (delta * cap) >> 8 >= cap and every channel
//   saturates at its cap. So U can be held at 512 (delta >= 257 still) and delta at 257
//   (257 * 255 = 65535 still fits 16 bits).
// - U = (Lq * gain) >> 8 splits exactly into Lq * (gain >> 8) + ((Lq * (gain & 255)) >> 8).
//   The second product is below 2^16; the first is below 512 whenever Lq < ceil(512 /
//   (gain >> 8)), and U is 512 or more (held at 512) otherwise.
constexpr int32_t kHeldLift = 512;
constexpr int32_t kHeldDelta = 257;

struct VectorConstants {
    __m128i lumaWeights;     // 30, 149, 76, 0 per pixel (blue, green, red, alpha)
    __m128i gainHigh;        // gain >> 8, at most 513
    __m128i gainLow;         // gain & 255
    __m128i firstSaturating; // smallest Lq whose U reaches 512, minus 1
    __m128i caps;            // blue, green, red caps and 0 for alpha
    __m128i colourLanes;     // all ones in the colour lanes, zero in alpha
    __m128i heldLift, heldDelta, byteMax;
};

// Luma of the two pixels in 16-bit lanes [b g r a b g r a], spread over each pixel's lanes.
inline __m128i SpreadLuma(__m128i pixels, __m128i weights) {
    __m128i sums = _mm_madd_epi16(pixels, weights);       // [30b+149g, 76r] per pixel
    sums = _mm_add_epi32(sums, _mm_srli_epi64(sums, 32)); // pixel sums in lanes 0 and 2
    sums = _mm_srli_epi32(sums, 8);
    sums = _mm_shufflelo_epi16(sums, 0x00);
    return _mm_shufflehi_epi16(sums, 0x00);
}

// Two pixels p and their blur q in 16-bit lanes; returns the new pixels in 16-bit lanes.
inline __m128i BrightenPair(__m128i p, __m128i q, const VectorConstants& k) {
    const __m128i own = SpreadLuma(p, k.lumaWeights);
    const __m128i blurred = SpreadLuma(q, k.lumaWeights);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(blurred, k.gainLow), 8);
    const __m128i high = _mm_mullo_epi16(blurred, k.gainHigh); // exact below saturation
    const __m128i saturated = _mm_cmpgt_epi16(blurred, k.firstSaturating);
    __m128i lift = _mm_min_epi16(_mm_add_epi16(high, low), k.heldLift);
    lift = _mm_or_si128(_mm_and_si128(saturated, k.heldLift), _mm_andnot_si128(saturated, lift));
    const __m128i delta = _mm_min_epi16(_mm_subs_epu16(lift, own), k.heldDelta);
    const __m128i rise = _mm_srli_epi16(_mm_mullo_epi16(delta, k.caps), 8);
    const __m128i colours = _mm_min_epi16(_mm_add_epi16(p, rise), k.caps);
    const __m128i alpha = _mm_min_epi16(_mm_max_epi16(p, lift), k.byteMax);
    return _mm_or_si128(_mm_and_si128(k.colourLanes, colours),
                        _mm_andnot_si128(k.colourLanes, alpha));
}
#endif

} // namespace

BloomBrightener::BloomBrightener(int32_t gain, uint32_t colour)
    : gain_(std::clamp(gain, 0, kMaxGain)), capBlue_(static_cast<int32_t>((colour >> 16) & 0xFFu)),
      capGreen_(static_cast<int32_t>((colour >> 8) & 0xFFu)),
      capRed_(static_cast<int32_t>(colour & 0xFFu)) {
}

void BloomBrightener::RowScalar(unsigned char* p, const unsigned char* q, int32_t width) const {
    for (int32_t x = 0; x < width; ++x, p += 4, q += 4) {
        const int32_t own = Luma(p);
        const int32_t lift = (Luma(q) * gain_) >> 8;
        const int32_t delta = std::max(lift - own, 0);
        const int32_t blue = std::min(capBlue_, p[0] + ((delta * capBlue_) >> 8));
        const int32_t green = std::min(capGreen_, p[1] + ((delta * capGreen_) >> 8));
        const int32_t red = std::min(capRed_, p[2] + ((delta * capRed_) >> 8));
        const int32_t alpha = std::min(255, std::max<int32_t>(p[3], lift));
        p[0] = static_cast<unsigned char>(blue);
        p[1] = static_cast<unsigned char>(green);
        p[2] = static_cast<unsigned char>(red);
        p[3] = static_cast<unsigned char>(alpha);
    }
}

void BloomBrightener::Row(unsigned char* p, const unsigned char* q, int32_t width) const {
    int32_t x = 0;
#if defined(__SSE2__)
    const int32_t gainHigh = std::min(gain_ >> 8, kHeldLift + 1);
    // Lq * gainHigh reaches 512 from Lq = ceil(512 / gainHigh); luma never exceeds 255.
    const int32_t firstSaturating = gainHigh > 0 ? (kHeldLift + gainHigh - 1) / gainHigh : 256;
    const auto lanes = [](int32_t b, int32_t g, int32_t r, int32_t a) {
        return _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r),
                              static_cast<short>(a), static_cast<short>(b), static_cast<short>(g),
                              static_cast<short>(r), static_cast<short>(a));
    };
    const VectorConstants k{lanes(30, 149, 76, 0),
                            _mm_set1_epi16(static_cast<short>(gainHigh)),
                            _mm_set1_epi16(static_cast<short>(gain_ & 0xFF)),
                            _mm_set1_epi16(static_cast<short>(firstSaturating - 1)),
                            lanes(capBlue_, capGreen_, capRed_, 0),
                            lanes(-1, -1, -1, 0),
                            _mm_set1_epi16(kHeldLift),
                            _mm_set1_epi16(kHeldDelta),
                            _mm_set1_epi16(255)};
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        unsigned char* const pixels = p + 4 * static_cast<ptrdiff_t>(x);
        const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        const __m128i qv =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4 * static_cast<ptrdiff_t>(x)));
        const __m128i first =
            BrightenPair(_mm_unpacklo_epi8(pv, zero), _mm_unpacklo_epi8(qv, zero), k);
        const __m128i second =
            BrightenPair(_mm_unpackhi_epi8(pv, zero), _mm_unpackhi_epi8(qv, zero), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
    }
#endif
    RowScalar(p + 4 * static_cast<ptrdiff_t>(x), q + 4 * static_cast<ptrdiff_t>(x), width - x);
}

} // namespace veltrane
