// SSE2 linear resize. The row pass keeps its sums in 16-bit lanes (at most 255 * 128 =
// 32640) and the column pass forms each output pixel with one multiply-add over the two
// neighbouring columns, so the bytes equal the generic code's. Nearest and cubic, and
// regions one pixel wide, take the generic passes.
#include "imaging/kernels/Resize.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/ResizeInternal.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

namespace {

// v = w0 * p0 + w1 * p1 = (p0 << 7) + (p1 - p0) * w1 for every byte of the two rows.
void RowPass(const unsigned char* p0, const unsigned char* p1, int w1, int16_t* v, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(int16_t(w1));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + i));
        const __m128i aLo = _mm_unpacklo_epi8(a, zero);
        const __m128i aHi = _mm_unpackhi_epi8(a, zero);
        const __m128i lo =
            _mm_add_epi16(_mm_slli_epi16(aLo, kResizeWeightBits),
                          _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(b, zero), aLo), weight));
        const __m128i hi =
            _mm_add_epi16(_mm_slli_epi16(aHi, kResizeWeightBits),
                          _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(b, zero), aHi), weight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i + 8), hi);
    }
    for (; i < count; ++i) {
        v[i] = int16_t((p0[i] << kResizeWeightBits) + (p1[i] - p0[i]) * w1);
    }
}

inline __m128i LoadPixelPair(const int16_t* v, int column) {
    return _mm_unpacklo_epi16(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + intptr_t(column) * 4)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + intptr_t(column + 1) * 4)));
}

void ColumnPass(const ResizePlan& plan, const int16_t* v, unsigned char* out) {
    const __m128i round = _mm_set1_epi32(kResizeRound);
    const int last = plan.roi.width - 1;
    for (int dx = 0; dx < plan.dstSize.width; ++dx) {
        int column = plan.xIndex[2 * dx];
        int w1 = plan.xWeight[2 * dx + 1];
        int w0 = kResizeWeightOne - w1;
        if (plan.xIndex[2 * dx + 1] == column) {
            // Both taps on one (edge) column: the whole weight on it, read as one of a pair.
            w0 = column < last ? kResizeWeightOne : 0;
            w1 = kResizeWeightOne - w0;
            column = column < last ? column : column - 1;
        }
        const __m128i weights = _mm_set1_epi32(int((uint32_t(w1) << 16) | uint32_t(w0)));
        const __m128i sum = _mm_srai_epi32(
            _mm_add_epi32(_mm_madd_epi16(LoadPixelPair(v, column), weights), round), kResizeShift);
        const __m128i words = _mm_packs_epi32(sum, sum);
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + intptr_t(dx) * 4, &bytes, 4);
    }
}

} // namespace

int ippiResize_8u_C4R_sse2(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                           unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                           double yFactor, int interpolation) {
    ResizePlan plan;
    const int status = plan.Build(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize, xFactor,
                                  yFactor, interpolation);
    if (status != ippStsNoErr) {
        return status;
    }
    if (plan.taps == 1) {
        ResizeNearest_generic(plan, srcStep, dst, dstStep);
        return ippStsNoErr;
    }
    if (plan.taps != 2 || plan.roi.width < 2) {
        ResizeWeighted_generic(plan, srcStep, dst, dstStep);
        return ippStsNoErr;
    }
    // The plan's work row holds roi.width * 4 32-bit values: room for the 16-bit ones.
    auto* v = reinterpret_cast<int16_t*>(plan.workRow);
    for (int dy = 0; dy < plan.dstSize.height; ++dy) {
        const unsigned char* p0 = plan.regionTop + intptr_t(plan.yIndex[2 * dy]) * srcStep;
        const unsigned char* p1 = plan.regionTop + intptr_t(plan.yIndex[2 * dy + 1]) * srcStep;
        RowPass(p0, p1, plan.yWeight[2 * dy + 1], v, plan.roi.width * 4);
        ColumnPass(plan, v, dst + intptr_t(dy) * dstStep);
    }
    return ippStsNoErr;
}

} // namespace veltrane::ipp
