// SSE2 copy: 64 bytes per step with unaligned loads and stores, then 16, then the tail.
#include "imaging/kernels/Copy.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

namespace {

// Copies one row with unaligned 16-byte loads and stores, so neither src nor dst needs any
// alignment. Each 64-byte step loads four blocks before storing them; single blocks follow, then
// memcpy. For a 100-byte row, one 64-byte step runs, two 16-byte blocks reach byte 96, and memcpy
// copies the last 4.
void CopyRow(const unsigned char* src, unsigned char* dst, size_t bytes) {
    size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 48), d);
    }
    for (; i + 16 <= bytes; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    }
    // Rows are whole pixels, so the tail is 0, 4, 8 or 12 bytes.
    if (i < bytes) {
        std::memcpy(dst + i, src + i, bytes - i);
    }
}

} // namespace

// Supplies CopyRow as the per-row copy to CopyRowsWith, which receives the steps and roi
// unchanged.
int ippiCopy_8u_C4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                         IppiSize roi) {
    return CopyRowsWith(src, srcStep, dst, dstStep, roi, CopyRow);
}

} // namespace veltrane::ipp
