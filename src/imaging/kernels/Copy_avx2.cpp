// AVX2 copy: 128 bytes per step with unaligned loads and stores, then 32, then the tail.
#include "imaging/kernels/Copy.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

namespace {

void CopyRow(const unsigned char* src, unsigned char* dst, size_t bytes) {
    size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 96));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 64), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 96), d);
    }
    for (; i + 32 <= bytes; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    }
    // Rows are whole pixels, so the tail is a multiple of 4 below 32 bytes.
    if (i < bytes) {
        std::memcpy(dst + i, src + i, bytes - i);
    }
}

} // namespace

int ippiCopy_8u_C4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                         IppiSize roi) {
    return CopyRowsWith(src, srcStep, dst, dstStep, roi, CopyRow);
}

} // namespace veltrane::ipp
