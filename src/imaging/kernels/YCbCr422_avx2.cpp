// AVX2 4:2:2 conversions: 16 pixels per step, in 16-bit lanes with the products summed in
// 32-bit lanes by multiply-add, so every result is the exact integer of YCbCr422.h. Each
// 128-bit half holds 8 pixels and is converted on its own (all shuffles stay within a
// half). The last pixels of a row that do not fill a step go through the generic code.
#include "imaging/kernels/YCbCr422.h"

#include "imaging/kernels/IppStatus.h"

#include <immintrin.h>

#include <cstdint>

namespace veltrane::ipp {

namespace {

// One step is 32 bytes of 4:2:2 and 48 bytes of RGB; being even, it never splits a pixel pair.
constexpr int kStep = 16;      // pixels per vector step
// _mm256_shuffle_epi8 writes 0 for an index with its top bit set, so bytes left empty by one
// shuffle can be filled by ORing in another.
constexpr char Z = char(0x80); // a shuffle index that yields 0

// Puts a in the low and b in the high 16 bits of every 32-bit lane, so _mm256_madd_epi16 on
// interleaved lanes (x0, x1) gives a * x0 + b * x1.
inline __m256i Set16(int16_t a, int16_t b) {
    return _mm256_set1_epi32(int((uint32_t(uint16_t(b)) << 16) | uint16_t(a)));
}

// 24 bytes of each half (8 packed pixels) stored one after the other.
inline void Store48(unsigned char* dst, __m256i first16, __m256i last8) {
    // Writes at offsets 0, 16, 24 and 40, exactly 48 bytes; the upper 8 bytes of each half of
    // last8 are never stored.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(first16));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm256_castsi256_si128(last8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 24), _mm256_extracti128_si256(first16, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 40), _mm256_extracti128_si256(last8, 1));
}

// Converts whole steps only: with pixels = 37 it does x = 0 and 16, each time reading 32 bytes at
// 2x and writing 48 at 3x, and leaves pixels 32..36 to the caller.
void VideoRowToRgb(const unsigned char* src, unsigned char* dst, int pixels) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    // The chroma lanes of a half are Cb0 Cr0 Cb1 Cr1 Cb2 Cr2 Cb3 Cr3; dupU repeats lanes 0, 0, 2,
    // 2, 4, 4, 6, 6 and dupV lanes 1, 1, 3, 3, 5, 5, 7, 7, giving each of pixels 0..7 its pair's
    // Cb and Cr.
    const __m256i dupU = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13, 0, 1,
                                          0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
    const __m256i dupV = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15, 2,
                                          3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
    const __m256i sixteen = _mm256_set1_epi16(16);
    const __m256i mid = _mm256_set1_epi16(128);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i round = _mm256_set1_epi32(128);
    const __m256i kR = Set16(298, 409);   // c, e
    const __m256i kG = Set16(298, -100);  // c, d
    const __m256i kG2 = Set16(-208, 128); // e, 1 (the rounding term)
    const __m256i kB = Set16(298, 516);   // c, d
    // RG = R0..R7 G0..G7 and BB = B0..B7 (twice) per half, interleaved into R G B triples.
    const __m256i rg0 = _mm256_setr_epi8(0, 8, Z, 1, 9, Z, 2, 10, Z, 3, 11, Z, 4, 12, Z, 5, 0, 8, Z,
                                         1, 9, Z, 2, 10, Z, 3, 11, Z, 4, 12, Z, 5);
    const __m256i b0 = _mm256_setr_epi8(Z, Z, 0, Z, Z, 1, Z, Z, 2, Z, Z, 3, Z, Z, 4, Z, Z, Z, 0, Z,
                                        Z, 1, Z, Z, 2, Z, Z, 3, Z, Z, 4, Z);
    const __m256i rg1 = _mm256_setr_epi8(13, Z, 6, 14, Z, 7, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z, 13, Z,
                                         6, 14, Z, 7, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m256i b1 = _mm256_setr_epi8(Z, 5, Z, Z, 6, Z, Z, 7, Z, Z, Z, Z, Z, Z, Z, Z, Z, 5, Z, Z,
                                        6, Z, Z, 7, Z, Z, Z, Z, Z, Z, Z, Z);
    for (int x = 0; x + kStep <= pixels; x += kStep) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * x));
        const __m256i chroma = _mm256_srli_epi16(v, 8); // Cb0 Cr0 Cb1 Cr1 ...
        const __m256i c = _mm256_sub_epi16(_mm256_and_si256(v, lowBytes), sixteen);
        const __m256i d = _mm256_sub_epi16(_mm256_shuffle_epi8(chroma, dupU), mid);
        const __m256i e = _mm256_sub_epi16(_mm256_shuffle_epi8(chroma, dupV), mid);
        __m256i r[2], g[2], b[2];
        for (int h = 0; h < 2; ++h) {
            // The lo unpacks interleave pixels 0..3 of each half and the hi unpacks pixels 4..7,
            // so index h = 0 and 1 hold the 32-bit results of those pixels in order.
            const __m256i ce = h == 0 ? _mm256_unpacklo_epi16(c, e) : _mm256_unpackhi_epi16(c, e);
            const __m256i cd = h == 0 ? _mm256_unpacklo_epi16(c, d) : _mm256_unpackhi_epi16(c, d);
            const __m256i e1 =
                h == 0 ? _mm256_unpacklo_epi16(e, one) : _mm256_unpackhi_epi16(e, one);
            // For Y 235 and Cr 128: c = 219 and e = 0, so R = (298 * 219 + 128) >> 8 = 65390 >> 8
            // = 255.
            r[h] = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(ce, kR), round), 8);
            g[h] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_madd_epi16(cd, kG), _mm256_madd_epi16(e1, kG2)), 8);
            b[h] = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(cd, kB), round), 8);
        }
        // Saturating packs clamp to 0..255.
        const __m256i rgBytes =
            _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(g[0], g[1]));
        // B is packed with itself, so B0..B7 sit at bytes 0..7 and again at 8..15 of each half; b0
        // and b1 only read bytes 0..4 and 5..7.
        const __m256i b16 = _mm256_packs_epi32(b[0], b[1]);
        const __m256i bBytes = _mm256_packus_epi16(b16, b16);
        // first16 is R0 G0 B0 ... R4 G4 B4 R5 and last8 is G5 B5 R6 G6 B6 R7 G7 B7, the 24 bytes
        // of a half's eight pixels.
        const __m256i first16 =
            _mm256_or_si256(_mm256_shuffle_epi8(rgBytes, rg0), _mm256_shuffle_epi8(bBytes, b0));
        const __m256i last8 =
            _mm256_or_si256(_mm256_shuffle_epi8(rgBytes, rg1), _mm256_shuffle_epi8(bBytes, b1));
        Store48(dst + 3 * x, first16, last8);
    }
}

void RgbRowToVideo(const unsigned char* src, unsigned char* dst, int pixels) {
    // From the 16 bytes at pixel 0 and the 16 at pixel 0 + 8 bytes of each half: R, G, B
    // as 16-bit lanes.
    const __m256i rA = _mm256_setr_epi8(0, Z, 3, Z, 6, Z, 9, Z, 12, Z, 15, Z, Z, Z, Z, Z, 0, Z, 3,
                                        Z, 6, Z, 9, Z, 12, Z, 15, Z, Z, Z, Z, Z);
    // Bytes 16..23 of a half (G5 onwards) lie past the first load, so they come from the second,
    // loaded 8 bytes later: its index 10 is byte 18, R6.
    const __m256i rB = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 10, Z, 13, Z, Z, Z, Z,
                                        Z, Z, Z, Z, Z, Z, Z, Z, Z, 10, Z, 13, Z);
    const __m256i gA = _mm256_setr_epi8(1, Z, 4, Z, 7, Z, 10, Z, 13, Z, Z, Z, Z, Z, Z, Z, 1, Z, 4,
                                        Z, 7, Z, 10, Z, 13, Z, Z, Z, Z, Z, Z, Z);
    const __m256i gB = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 8, Z, 11, Z, 14, Z, Z, Z, Z,
                                        Z, Z, Z, Z, Z, Z, Z, 8, Z, 11, Z, 14, Z);
    const __m256i bA = _mm256_setr_epi8(2, Z, 5, Z, 8, Z, 11, Z, 14, Z, Z, Z, Z, Z, Z, Z, 2, Z, 5,
                                        Z, 8, Z, 11, Z, 14, Z, Z, Z, Z, Z, Z, Z);
    const __m256i bB = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 9, Z, 12, Z, 15, Z, Z, Z, Z,
                                        Z, Z, Z, Z, Z, Z, Z, 9, Z, 12, Z, 15, Z);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i kYrg = Set16(66, 129);
    const __m256i kYb = Set16(25, 128 + (16 << 8)); // rounding and the +16 offset
    const __m256i kCbRg = Set16(-38, -74);
    const __m256i kCrRg = Set16(112, -94);
    const __m256i kCbB = Set16(112, 0);
    const __m256i kCrB = Set16(-18, 0);
    // (128 << 9) is a multiple of 512, so adding it before the shift by 9 yields the rounded pair
    // value plus exactly 128.
    const __m256i chromaRound = _mm256_set1_epi32(256 + (128 << 9)); // rounding and +128
    for (int x = 0; x + kStep <= pixels; x += kStep) {
        const unsigned char* p = src + 3 * x;
        // Each half covers 24 bytes of the row: the low half loads p[0..15] and p[8..23], the high
        // half p[24..39] and p[32..47], so nothing past p + 47 is read.
        const __m256i a = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 24),
                                              reinterpret_cast<const __m128i*>(p));
        const __m256i b = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 32),
                                              reinterpret_cast<const __m128i*>(p + 8));
        const __m256i r = _mm256_or_si256(_mm256_shuffle_epi8(a, rA), _mm256_shuffle_epi8(b, rB));
        const __m256i g = _mm256_or_si256(_mm256_shuffle_epi8(a, gA), _mm256_shuffle_epi8(b, gB));
        const __m256i bl = _mm256_or_si256(_mm256_shuffle_epi8(a, bA), _mm256_shuffle_epi8(b, bB));
        __m256i y[2], cb[2], cr[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i rg = h == 0 ? _mm256_unpacklo_epi16(r, g) : _mm256_unpackhi_epi16(r, g);
            const __m256i b1 =
                h == 0 ? _mm256_unpacklo_epi16(bl, one) : _mm256_unpackhi_epi16(bl, one);
            // kYb adds 25 B + 4224, the 128 of rounding plus 16 << 8; for white, (220 * 255 +
            // 4224) >> 8 = 235.
            y[h] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_madd_epi16(rg, kYrg), _mm256_madd_epi16(b1, kYb)), 8);
            cb[h] = _mm256_add_epi32(_mm256_madd_epi16(rg, kCbRg), _mm256_madd_epi16(b1, kCbB));
            cr[h] = _mm256_add_epi32(_mm256_madd_epi16(rg, kCrRg), _mm256_madd_epi16(b1, kCrB));
        }
        // Per-pixel chroma terms summed over each pair: Cb0..Cb3 (and Cr) per half.
        const __m256i cbPairs =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_hadd_epi32(cb[0], cb[1]), chromaRound), 9);
        const __m256i crPairs =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_hadd_epi32(cr[0], cr[1]), chromaRound), 9);
        const __m256i chroma = _mm256_packs_epi32(_mm256_unpacklo_epi32(cbPairs, crPairs),
                                                  _mm256_unpackhi_epi32(cbPairs, crPairs));
        const __m256i luma = _mm256_packs_epi32(y[0], y[1]);
        // Y0..Y7 interleaved with Cb0 Cr0 Cb1 Cr1 ... gives Y0 Cb0 Y1 Cr0 ... Y7 Cr3, the 4:2:2
        // order; all values already lie in 16..240, so the unsigned pack keeps them.
        const __m256i out = _mm256_packus_epi16(_mm256_unpacklo_epi16(luma, chroma),
                                                _mm256_unpackhi_epi16(luma, chroma));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * x), out);
    }
}

} // namespace

int ippiYCbCr422ToRGB_8u_C2C3R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize roi) {
    // The checks cover the full width, so the narrower tail handed to the generic code with the
    // same steps passes them too.
    const int status = CheckConversionArgs(src, srcStep, 2, dst, dstStep, 3, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int y = 0; y < roi.height; ++y) {
        // intptr_t keeps y * step in pointer width for tall images with large steps.
        VideoRowToRgb(src + intptr_t(y) * srcStep, dst + intptr_t(y) * dstStep, roi.width);
    }
    const int done = roi.width / kStep * kStep; // even, so pixel pairs stay whole
    if (done < roi.width) {
        // Columns done..width-1 go to the generic code as a narrower image, and its status is
        // returned. Width 37 gives a 5-pixel tail: pairs (32, 33) and (34, 35) and the lone pixel
        // 36. A width below 16 sends the whole image there.
        return ippiYCbCr422ToRGB_8u_C2C3R_generic(src + intptr_t(done) * 2, srcStep,
                                                  dst + intptr_t(done) * 3, dstStep,
                                                  {roi.width - done, roi.height});
    }
    return ippStsNoErr;
}

int ippiRGBToYCbCr422_8u_C3C2R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize roi) {
    const int status = CheckConversionArgs(src, srcStep, 3, dst, dstStep, 2, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int y = 0; y < roi.height; ++y) {
        RgbRowToVideo(src + intptr_t(y) * srcStep, dst + intptr_t(y) * dstStep, roi.width);
    }
    // The same split: width 20 converts pixels 0..15 here and the two pairs 16..19 in the generic
    // code.
    const int done = roi.width / kStep * kStep;
    if (done < roi.width) {
        return ippiRGBToYCbCr422_8u_C3C2R_generic(src + intptr_t(done) * 3, srcStep,
                                                  dst + intptr_t(done) * 2, dstStep,
                                                  {roi.width - done, roi.height});
    }
    return ippStsNoErr;
}

} // namespace veltrane::ipp
