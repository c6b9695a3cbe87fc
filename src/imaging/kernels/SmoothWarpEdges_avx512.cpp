// Edge smoothing's AVX-512 code for the warp's own layout (8-bit blue, green, red, alpha):
// eight crossings of an edge at a time. Same bytes as SmoothClippedEdges:
//  - each crossing's position, floor, pixels and weights come from the same double
//    operations in the same order, one lane per crossing (IEEE lanes round like scalars;
//    the floor instruction gives FloorWhole's value);
//  - every channel is blended as BlendPixel8u4 blends it: w1 * p + w2 * q, plus one
//    half, max with 0 (0 for a NaN), min with 255, truncated;
//  - along one edge every crossing writes its own pixel and reads only its own pair (one
//    pair per row, or per column), so eight of them can be read together and written
//    together; edges still apply one after another, in order.
// Other layouts take the generic code.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/SmoothWarpEdges.h"

#include "imaging/kernels/WholeNumbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

namespace {

struct Frame {
    unsigned char* base;
    int64_t step;
    int x0, y0, x1, y1; // inclusive, already limited to non-negative coordinates
};

// One edge walked along `Steep` rows (else columns): crossing t of the walk lies at
// cross = a + (t - aT) * dCross / dT on the other axis. `floorOutside` says whether the
// pixel on the floor side of the crossing is the one outside the face.
struct Walk {
    double a, aT, dCross, dT;
    double first, last; // the walk's whole-number range
    bool floorOutside;
};

// Pixels 2k and 2k + 1 of eight pixel words as eight doubles (channels in order).
template <int K> VELTRANE_AVX512 inline __m512d Channels(__m256i pixels) {
    const __m512i wide = _mm512_cvtepu8_epi32(_mm256_extracti128_si256(pixels, K / 2));
    return _mm512_cvtepi32_pd(K % 2 == 0 ? _mm512_castsi512_si256(wide)
                                         : _mm512_extracti64x4_epi64(wide, 1));
}

// Each of pixels 2k and 2k + 1's weight four times.
template <int K> VELTRANE_AVX512 inline __m512d Spread(__m512d w) {
    return _mm512_permutexvar_pd(
        _mm512_setr_epi64(2 * K, 2 * K, 2 * K, 2 * K, 2 * K + 1, 2 * K + 1, 2 * K + 1, 2 * K + 1),
        w);
}

template <int K>
VELTRANE_AVX512 inline __m256i BlendTwo(__m256i p, __m256i q, __m512d w1, __m512d w2) {
    const __m512d s = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(Spread<K>(w1), Channels<K>(p)),
                                                  _mm512_mul_pd(Spread<K>(w2), Channels<K>(q))),
                                    _mm512_set1_pd(0.5));
    return _mm512_cvttpd_epi32(
        _mm512_min_pd(_mm512_max_pd(s, _mm512_setzero_pd()), _mm512_set1_pd(255.0)));
}

// The eight blended pixel words.
VELTRANE_AVX512 inline __m256i BlendEight(__m256i p, __m256i q, __m512d w1, __m512d w2) {
    const __m512i low = _mm512_inserti64x4(_mm512_castsi256_si512(BlendTwo<0>(p, q, w1, w2)),
                                           BlendTwo<1>(p, q, w1, w2), 1);
    const __m512i high = _mm512_inserti64x4(_mm512_castsi256_si512(BlendTwo<2>(p, q, w1, w2)),
                                            BlendTwo<3>(p, q, w1, w2), 1);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm512_cvtepi32_epi8(low)),
                                   _mm512_cvtepi32_epi8(high), 1);
}

VELTRANE_AVX512 inline __mmask8 Within(__m512i v, int low, int high) {
    return _mm512_cmpge_epi64_mask(v, _mm512_set1_epi64(low)) &
           _mm512_cmple_epi64_mask(v, _mm512_set1_epi64(high));
}

// Byte offsets of the pixels at `crossing` on the cross axis of walk positions `walk`.
template <bool Steep>
VELTRANE_AVX512 inline __m512i Offset(const Frame& f, __m512i walk, __m512i crossing) {
    const __m512i x = Steep ? crossing : walk;
    const __m512i y = Steep ? walk : crossing;
    return _mm512_add_epi64(_mm512_mullo_epi64(y, _mm512_set1_epi64(f.step)),
                            _mm512_slli_epi64(x, 2));
}

template <bool Steep> VELTRANE_AVX512 void SmoothWalk(const Frame& f, const Walk& w) {
    const __m512d lane = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7);
    for (double t0 = w.first; t0 <= w.last; t0 += 8.0) {
        const double left = w.last - t0; // lanes 0 .. left are on the edge
        const __mmask8 onEdge = left >= 7.0 ? __mmask8(0xFF) : __mmask8((2u << int(left)) - 1);
        const __m512d t = _mm512_add_pd(_mm512_set1_pd(t0), lane);
        const __m512d cross = _mm512_add_pd(
            _mm512_set1_pd(w.a), _mm512_div_pd(_mm512_mul_pd(_mm512_sub_pd(t, _mm512_set1_pd(w.aT)),
                                                             _mm512_set1_pd(w.dCross)),
                                               _mm512_set1_pd(w.dT)));
        const __m512d fl = _mm512_roundscale_pd(cross, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        // A crossing through a pixel centre blends nothing (a NaN goes on and fails the
        // bounds below, as the scalar code's does).
        const __mmask8 between = _mm512_cmp_pd_mask(cross, fl, _CMP_NEQ_UQ) & onEdge;
        const __m512d ce = _mm512_add_pd(fl, _mm512_set1_pd(1.0));
        const __m512d pPos = w.floorOutside ? fl : ce;
        const __m512d qPos = w.floorOutside ? ce : fl;
        const __m512i walk = _mm512_cvttpd_epi64(t);
        const __m512i pCross = _mm512_cvttpd_epi64(pPos);
        const __m512i qCross = _mm512_cvttpd_epi64(qPos);
        const int crossLow = Steep ? f.x0 : f.y0, crossHigh = Steep ? f.x1 : f.y1;
        const int walkLow = Steep ? f.y0 : f.x0, walkHigh = Steep ? f.y1 : f.x1;
        const __mmask8 blend = between & Within(walk, walkLow, walkHigh) &
                               Within(pCross, crossLow, crossHigh) &
                               Within(qCross, crossLow, crossHigh);
        if (blend == 0) {
            continue;
        }
        const __m512i pAt = Offset<Steep>(f, walk, pCross);
        const __m512i qAt = Offset<Steep>(f, walk, qCross);
        const __m512d abs = _mm512_castsi512_pd(_mm512_set1_epi64(INT64_MAX));
        const __m512d w1 = _mm512_and_pd(_mm512_sub_pd(cross, pPos), abs);
        const __m512d w2 = _mm512_and_pd(_mm512_sub_pd(cross, qPos), abs);
        // Unaligned accesses throughout: some compilers do not align the stack for vectors.
        int64_t pOffsets[8], qOffsets[8];
        _mm512_storeu_si512(pOffsets, pAt);
        _mm512_storeu_si512(qOffsets, qAt);
        uint32_t pWords[8] = {}, qWords[8] = {};
        for (unsigned m = blend; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(m);
            std::memcpy(&pWords[k], f.base + pOffsets[k], 4);
            std::memcpy(&qWords[k], f.base + qOffsets[k], 4);
        }
        uint32_t out[8];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            BlendEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pWords)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(qWords)),
                                       w1, w2));
        for (unsigned m = blend; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(m);
            std::memcpy(f.base + pOffsets[k], &out[k], 4);
        }
    }
}

VELTRANE_AVX512 void SmoothAll(unsigned char* base, int step, const double polygon[][2], int count,
                               int x0, int y0, int x1, int y1, bool clockwise) {
    const Frame f{base, step, x0 > 0 ? x0 : 0, y0 > 0 ? y0 : 0, x1, y1};
    for (int i = 0; i < count; ++i) {
        const double* a = polygon[i];
        const double* b = polygon[(i + 1) % count];
        const double dx = b[0] - a[0];
        const double dy = b[1] - a[1];
        if (dx == 0.0 || dy == 0.0) {
            continue;
        }
        if (std::fabs(dx) < std::fabs(dy)) {
            const Walk w{a[0],
                         a[1],
                         dx,
                         dy,
                         CeilWhole(a[1] < b[1] ? a[1] : b[1]),
                         FloorWhole(a[1] < b[1] ? b[1] : a[1]),
                         (dy > 0.0) != clockwise};
            SmoothWalk<true>(f, w);
        } else {
            const Walk w{a[1],
                         a[0],
                         dy,
                         dx,
                         CeilWhole(a[0] < b[0] ? a[0] : b[0]),
                         FloorWhole(a[0] < b[0] ? b[0] : a[0]),
                         (dx > 0.0) == clockwise};
            SmoothWalk<false>(f, w);
        }
    }
    _mm256_zeroupper();
}

} // namespace

void SmoothClippedEdges_avx512(void* destination, int step, int layout, const double polygon[][2],
                               int count, int x0, int y0, int x1, int y1, bool clockwise) {
    if (layout != WarpLayout8u4 || destination == nullptr || count < 3) {
        SmoothClippedEdges(destination, step, layout, polygon, count, x0, y0, x1, y1, clockwise);
        return;
    }
    SmoothAll(static_cast<unsigned char*>(destination), step, polygon, count, x0, y0, x1, y1,
              clockwise);
}

} // namespace veltrane::ipp
