// AVX2 bloom row: eight pixels per step, the SSE2 arithmetic in both 128-bit halves. No
// vector constant lives at namespace scope: nothing here may run before the dispatch has
// checked that the processor has AVX2.
#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/BloomRowVector.h"

#include <immintrin.h>

#include <cstddef>

namespace veltrane::ipp {

namespace {

struct Avx2 {
    using V = __m256i;
    static V Pixel4(int b, int g, int r, int a) {
        return _mm256_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g),
                                 short(r), short(a), short(b), short(g), short(r), short(a),
                                 short(b), short(g), short(r), short(a));
    }
    static V Splat(int v) { return _mm256_set1_epi16(short(v)); }
    static V MaddWords(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V ShiftRight64(V a, int n) { return _mm256_srli_epi64(a, n); }
    static V ShiftRight32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V SpreadLowWord(V a) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0x00), 0x00);
    }
    static V ShiftRight16(V a, int n) { return _mm256_srli_epi16(a, n); }
    static V MulLow16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Greater16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V SubSaturateU16(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V Select(V mask, V ifSet, V ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
};

} // namespace

void BloomRow_avx2(unsigned char* p, const unsigned char* q, int width,
                   const BloomRowParams& params) {
    const bloom::Constants<Avx2> k(params);
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    // Unpacking within each 128-bit half and packing back keeps the pixel order.
    for (; x + 8 <= width; x += 8) {
        unsigned char* const pixels = p + 4 * ptrdiff_t(x);
        const __m256i pv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
        const __m256i qv =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 4 * ptrdiff_t(x)));
        const __m256i first = bloom::Brighten<Avx2>(_mm256_unpacklo_epi8(pv, zero),
                                                    _mm256_unpacklo_epi8(qv, zero), k);
        const __m256i second = bloom::Brighten<Avx2>(_mm256_unpackhi_epi8(pv, zero),
                                                     _mm256_unpackhi_epi8(qv, zero), k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm256_packus_epi16(first, second));
    }
    _mm256_zeroupper(); // the tail and the caller may use the older SSE encodings
    BloomRow_sse2(p + 4 * ptrdiff_t(x), q + 4 * ptrdiff_t(x), width - x, params);
}

} // namespace veltrane::ipp
