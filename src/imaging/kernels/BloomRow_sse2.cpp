// SSE2 bloom row: four pixels per step, two in each 128-bit register of 16-bit lanes.
#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/BloomRowVector.h"

#include <emmintrin.h>

#include <cstddef>

namespace veltrane::ipp {

namespace {

// Supplies, on 128-bit registers, the operations that bloom::Constants<Sse2> and
// bloom::Brighten<Sse2> are instantiated with. Each register holds two pixels as eight 16-bit
// lanes.
struct Sse2 {
    using V = __m128i;
    static V Pixel4(int b, int g, int r, int a) {
        // Four values repeated twice, one copy for each of the register's two pixels.
        return _mm_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r),
                              short(a));
    }
    static V Splat(int v) { return _mm_set1_epi16(short(v)); }
    static V MaddWords(V a, V b) { return _mm_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V ShiftRight64(V a, int n) { return _mm_srli_epi64(a, n); }
    static V ShiftRight32(V a, int n) { return _mm_srli_epi32(a, n); }
    // Shuffle 0x00 copies word 0 of each 64-bit half into all four words of that half, which
    // spreads one value across each pixel's four lanes.
    static V SpreadLowWord(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0x00), 0x00); }
    static V ShiftRight16(V a, int n) { return _mm_srli_epi16(a, n); }
    static V MulLow16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V Greater16(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V SubSaturateU16(V a, V b) { return _mm_subs_epu16(a, b); }
    // Lanes of `ifSet` where mask is all ones, of `ifClear` elsewhere.
    static V Select(V mask, V ifSet, V ifClear) {
        // Works bitwise, so each mask lane must be all ones or all zeros, as the results of
        // Greater16 are.
        return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
    }
};

} // namespace

void BloomRow_sse2(unsigned char* p, const unsigned char* q, int width,
                   const BloomRowParams& params) {
    const bloom::Constants<Sse2> k(params);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    // Four pixels are 16 bytes, so each step is one unaligned load from each row.
    for (; x + 4 <= width; x += 4) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        const __m128i qv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4 * ptrdiff_t(x)));
        // The low unpack widens pixels 0 and 1 to 16-bit lanes, and the high unpack widens pixels
        // 2 and 3.
        const __m128i first =
            bloom::Brighten<Sse2>(_mm_unpacklo_epi8(pv, zero), _mm_unpacklo_epi8(qv, zero), k);
        const __m128i second =
            bloom::Brighten<Sse2>(_mm_unpackhi_epi8(pv, zero), _mm_unpackhi_epi8(qv, zero), k);
        // The saturating pack clamps each lane to 0..255 and puts first before second, which
        // restores the pixel order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
    }
    // The last 0 to 3 pixels, or the whole row when width is below 4, go through the generic code.
    BloomRow_generic(p + 4 * ptrdiff_t(x), q + 4 * ptrdiff_t(x), width - x, params);
}

} // namespace veltrane::ipp
