// The colour map's AVX-512 variant: sixteen pixels at a time straight through the table
// with byte permutes (VBMI). The table's 256 entries fill four registers; two permutes
// look every byte up in the low and the high half, and the byte's top bit picks the half.
// That is the table itself, so every map runs here, affine or not. A processor without
// VBMI takes the AVX2 code.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/ColourMap.h"

#include "imaging/kernels/IppStatus.h"

#include <cstddef>

namespace veltrane::ipp {

namespace {

// Rows ahead whose bytes are asked for before they are mapped, where rows are short: a
// face's rectangle is a few hundred bytes of each of many rows far apart, too short a run
// for the processor's own prefetchers, which follow long rows well by themselves.
constexpr int kPrefetchRows = 4;
constexpr int kShortRow = 256; // pixels

struct Table {
    __m512i t0, t1, t2, t3; // entries 0..63, 64..127, 128..191, 192..255
};

// Blue, green and red bytes := table[byte]; the alpha bytes (every fourth) kept.
VELTRANE_AVX512_VBMI inline __m512i MapSixteen(__m512i pixels, const Table& t) {
    const __m512i low = _mm512_permutex2var_epi8(t.t0, pixels, t.t1);
    const __m512i high = _mm512_permutex2var_epi8(t.t2, pixels, t.t3);
    const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(pixels), low, high);
    return _mm512_mask_blend_epi8(0x8888888888888888ull, mapped, pixels);
}

// One row; each block of pixels is read whole before it is written, so src may be dst.
// The last pixels go under a mask, which never touches bytes past the row.
VELTRANE_AVX512_VBMI void MapRow(const unsigned char* s, unsigned char* d, int width,
                                 const Table& t) {
    int x = 0;
    for (; x + 16 <= width; x += 16, s += 64, d += 64) {
        _mm512_storeu_si512(d, MapSixteen(_mm512_loadu_si512(s), t));
    }
    if (x < width) {
        const __mmask16 tail = static_cast<__mmask16>((1u << (width - x)) - 1);
        _mm512_mask_storeu_epi32(d, tail, MapSixteen(_mm512_maskz_loadu_epi32(tail, s), t));
    }
}

VELTRANE_AVX512_VBMI int MapAll(const unsigned char* src, int srcStep, unsigned char* dst,
                                int dstStep, IppiSize roi, const ColourMap& map) {
    const Table t{_mm512_loadu_si512(map.table), _mm512_loadu_si512(map.table + 64),
                  _mm512_loadu_si512(map.table + 128), _mm512_loadu_si512(map.table + 192)};
    const ptrdiff_t rowBytes = ptrdiff_t(roi.width) * 4;
    const bool shortRows = roi.width <= kShortRow;
    for (int y = 0; y < roi.height; ++y) {
        if (shortRows && y + kPrefetchRows < roi.height) {
            const unsigned char* ahead = src + static_cast<ptrdiff_t>(y + kPrefetchRows) * srcStep;
            for (ptrdiff_t at = 0; at < rowBytes; at += 64) {
                _mm_prefetch(reinterpret_cast<const char*>(ahead + at), _MM_HINT_T0);
            }
            _mm_prefetch(reinterpret_cast<const char*>(ahead + rowBytes - 1), _MM_HINT_T0);
        }
        MapRow(src + static_cast<ptrdiff_t>(y) * srcStep, dst + static_cast<ptrdiff_t>(y) * dstStep,
               roi.width, t);
    }
    _mm256_zeroupper();
    return ippStsNoErr;
}

bool HasVbmi() {
    static const bool has = __builtin_cpu_supports("avx512vbmi");
    return has;
}

} // namespace

int MapColour_8u_C4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                            IppiSize roi, const ColourMap& map) {
    if (!HasVbmi()) {
        return MapColour_8u_C4R_avx2(src, srcStep, dst, dstStep, roi, map);
    }
    const int status = CheckColourMapArgs(src, srcStep, dst, dstStep, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    return MapAll(src, srcStep, dst, dstStep, roi, map);
}

} // namespace veltrane::ipp
