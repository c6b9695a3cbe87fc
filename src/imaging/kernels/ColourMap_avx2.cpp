// The colour map's AVX2 variant: eight pixels at a time through the map's affine form,
// v * multiplier + offset in 32-bit lanes shifted down by 24, which FitColourMap checked
// against every table entry. A map without that form, and the last pixels of a row, take
// the table.
#include "imaging/kernels/ColourMap.h"

#include "imaging/kernels/IppStatus.h"

#include <immintrin.h>

#include <cstddef>

namespace veltrane::ipp {

namespace {

inline void MapPixel(const unsigned char* s, unsigned char* d, const ColourMap& map) {
    const unsigned char blue = s[0], green = s[1], red = s[2], alpha = s[3];
    d[0] = map.table[blue];
    d[1] = map.table[green];
    d[2] = map.table[red];
    d[3] = alpha;
}

// Eight pixels (32 bytes): each byte widened to a 32-bit lane, mapped, packed back; the
// alpha bytes are taken from the source unchanged. The widening unpacks within each
// 128-bit half, so the packs that follow undo it in place and no permutation is needed.
inline __m256i MapEight(__m256i pixels, __m256i multiplier, __m256i offset) {
    const __m256i zero = _mm256_setzero_si256();
    const auto map = [&](__m256i v) {
        return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(v, multiplier), offset), 24);
    };
    const __m256i lo = _mm256_unpacklo_epi8(pixels, zero);
    const __m256i hi = _mm256_unpackhi_epi8(pixels, zero);
    const __m256i q0 = map(_mm256_unpacklo_epi16(lo, zero));
    const __m256i q1 = map(_mm256_unpackhi_epi16(lo, zero));
    const __m256i q2 = map(_mm256_unpacklo_epi16(hi, zero));
    const __m256i q3 = map(_mm256_unpackhi_epi16(hi, zero));
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packus_epi32(q0, q1), _mm256_packus_epi32(q2, q3));
    return _mm256_blendv_epi8(packed, pixels, _mm256_set1_epi32(int(0xFF000000u)));
}

void MapRowAffine(const unsigned char* s, unsigned char* d, int width, const ColourMap& map) {
    const __m256i multiplier = _mm256_set1_epi32(int(map.multiplier));
    const __m256i offset = _mm256_set1_epi32(int(map.offset));
    int x = 0;
    for (; x + 8 <= width; x += 8, s += 32, d += 32) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), MapEight(pixels, multiplier, offset));
    }
    for (; x < width; ++x, s += 4, d += 4) {
        MapPixel(s, d, map);
    }
}

} // namespace

int MapColour_8u_C4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                          IppiSize roi, const ColourMap& map) {
    if (!map.affine) {
        return MapColour_8u_C4R_generic(src, srcStep, dst, dstStep, roi, map);
    }
    const int status = CheckColourMapArgs(src, srcStep, dst, dstStep, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int y = 0; y < roi.height; ++y) {
        MapRowAffine(src + static_cast<ptrdiff_t>(y) * srcStep,
                     dst + static_cast<ptrdiff_t>(y) * dstStep, roi.width, map);
    }
    _mm256_zeroupper();
    return ippStsNoErr;
}

} // namespace veltrane::ipp
