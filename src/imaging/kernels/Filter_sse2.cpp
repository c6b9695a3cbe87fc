// SSE2 row and column filters. Tent kernels run on vectors of 32-bit running sums. The
// final division by d is a single-precision multiplication: q = trunc((s + d/2 + 0.5) * r)
// with r = 1/d rounded to float. It is exact while every s + d/2 stays below 2^22: the
// true value (s + d/2 + 0.5) / d lies at least 0.5/d inside the interval (q, q + 1), and
// the two roundings (of r and of the product) move it by less than 2^-23 of itself, which
// for a dividend below 2^22 is less than 0.5/d. Kernels whose sums could reach that
// bound divide in double precision instead (WideDivider); kernels that are not tents take
// the generic code.
#include "imaging/kernels/Filter.h"

#include "imaging/kernels/FilterInternal.h"
#include "imaging/kernels/IppStatus.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace veltrane::ipp {

namespace {

constexpr int kStripPixels = 128;
constexpr int kStripLanes = kStripPixels * 4; // one 32-bit lane per byte, alpha included

inline __m128i AlphaMask() {
    return _mm_set1_epi32(int(0xFF000000u));
}

inline __m128i Load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i LoadPixel(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void StorePixel(unsigned char* p, __m128i v) {
    const int32_t bits = _mm_cvtsi128_si32(v);
    std::memcpy(p, &bits, 4);
}

// Signed 16-bit lanes to two vectors of 32-bit lanes.
inline void WidenSigned(__m128i v, __m128i& lo, __m128i& hi) {
    lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
}

// rn + r0 - ra - rb for 16 bytes, as 16-bit lanes (within -510..510).
inline void SecondDifference(const unsigned char* r0, const unsigned char* ra,
                             const unsigned char* rb, const unsigned char* rn, __m128i& lo,
                             __m128i& hi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i v0 = Load16(r0), va = Load16(ra), vb = Load16(rb), vn = Load16(rn);
    lo = _mm_sub_epi16(_mm_add_epi16(_mm_unpacklo_epi8(vn, zero), _mm_unpacklo_epi8(v0, zero)),
                       _mm_add_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero)));
    hi = _mm_sub_epi16(_mm_add_epi16(_mm_unpackhi_epi8(vn, zero), _mm_unpackhi_epi8(v0, zero)),
                       _mm_add_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero)));
}

// (s + divisor / 2) / divisor, truncated, for four 32-bit sums (see the top of the file).
struct Divider {
    __m128 offset;
    __m128 reciprocal;

    explicit Divider(int d)
        : offset(_mm_set1_ps(float(d / 2) + 0.5f)), reciprocal(_mm_set1_ps(1.0f / float(d))) {}

    __m128i operator()(__m128i s) const {
        return _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(s), offset), reciprocal));
    }
};

// The same quotient in double precision, for every sum the argument check lets through:
// s + d/2 + 0.5 is exact in double, the two roundings (of 1/d and of the product) move the
// quotient by less than 2^-51 of itself, and that is less than 0.5/d for any dividend
// below 2^50.
struct WideDivider {
    __m128d offset;
    __m128d reciprocal;

    explicit WideDivider(int d)
        : offset(_mm_set1_pd(double(d / 2) + 0.5)), reciprocal(_mm_set1_pd(1.0 / double(d))) {}

    __m128i operator()(__m128i s) const {
        const __m128d low = _mm_add_pd(_mm_cvtepi32_pd(s), offset);
        const __m128d high = _mm_add_pd(_mm_cvtepi32_pd(_mm_srli_si128(s, 8)), offset);
        return _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_mul_pd(low, reciprocal)),
                                  _mm_cvttpd_epi32(_mm_mul_pd(high, reciprocal)));
    }
};

// Four vectors of quotients to 16 saturated bytes, with dst's alpha bytes put back.
inline __m128i PackKeepingAlpha(__m128i q0, __m128i q1, __m128i q2, __m128i q3, __m128i oldDst) {
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
    const __m128i alpha = AlphaMask();
    return _mm_or_si128(_mm_andnot_si128(alpha, bytes), _mm_and_si128(alpha, oldDst));
}

inline __m128i PackPixelKeepingAlpha(__m128i q, __m128i oldDst) {
    const __m128i packed = _mm_packs_epi32(q, q);
    const __m128i alpha = AlphaMask();
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(packed, packed)),
                        _mm_and_si128(alpha, oldDst));
}

// --- column filter --------------------------------------------------------------------

template <typename Divide>
void ColumnTentStrip(const SourceRows& rows, intptr_t xBytes, unsigned char* dst, int dstStep,
                     int pixels, int height, int n, TentShape tent, const Divide& divide,
                     int divisor) {
    alignas(16) int32_t t[kStripLanes];
    alignas(16) int32_t d[kStripLanes];
    alignas(16) int32_t b[kStripLanes];
    const int lanes = pixels * 4;
    const int vectorLanes = lanes & ~15; // whole 16-byte chunks
    const auto row = [&](int r) { return RowOf(rows, r) + xBytes; };

    // B(0) over the first b rows, then T(0) = B(0) + ... + B(a - 1) by stepping B down.
    std::fill(b, b + lanes, 0);
    std::fill(t, t + lanes, 0);
    for (int r = 0; r < tent.b; ++r) {
        const unsigned char* p = row(r);
        for (int i = 0; i < lanes; ++i) {
            b[i] += p[i];
        }
    }
    for (int k = 0; k < tent.a; ++k) {
        const unsigned char* leaving = row(k);
        const unsigned char* entering = row(k + tent.b);
        const bool last = k + 1 == tent.a;
        for (int i = 0; i < lanes; ++i) {
            t[i] += b[i];
        }
        // B(k + 1) is needed for T(0) while k + 1 < a, and B(a) for D(0) when height > 1.
        if (!last || height > 1) {
            for (int i = 0; i < lanes; ++i) {
                b[i] += entering[i] - leaving[i];
            }
        }
    }
    // D(0) = B(a) - B(0); B(0) is recomputed from the first b rows.
    if (height > 1) {
        std::copy(b, b + lanes, d);
        for (int r = 0; r < tent.b; ++r) {
            const unsigned char* p = row(r);
            for (int i = 0; i < lanes; ++i) {
                d[i] -= p[i];
            }
        }
    }

    for (int y = 0; y < height; ++y) {
        unsigned char* out = dst + intptr_t(y) * dstStep;
        const bool stepT = y + 1 < height;
        const bool stepD = y + 2 < height;
        const unsigned char* r0 = row(y);
        const unsigned char* ra = row(y + tent.a);
        const unsigned char* rb = row(y + tent.b);
        const unsigned char* rn = row(y + n + 1);
        int i = 0;
        for (; i < vectorLanes; i += 16) {
            __m128i tv[4], dv[4];
            for (int k = 0; k < 4; ++k) {
                tv[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(t + i + 4 * k));
                dv[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(d + i + 4 * k));
            }
            const __m128i old = Load16(out + i);
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out + i),
                PackKeepingAlpha(divide(tv[0]), divide(tv[1]), divide(tv[2]), divide(tv[3]), old));
            if (!stepT) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                tv[k] = _mm_add_epi32(tv[k], dv[k]);
                _mm_store_si128(reinterpret_cast<__m128i*>(t + i + 4 * k), tv[k]);
            }
            if (!stepD) {
                continue;
            }
            __m128i lo, hi, e[4];
            SecondDifference(r0 + i, ra + i, rb + i, rn + i, lo, hi);
            WidenSigned(lo, e[0], e[1]);
            WidenSigned(hi, e[2], e[3]);
            for (int k = 0; k < 4; ++k) {
                _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 4 * k),
                                _mm_add_epi32(dv[k], e[k]));
            }
        }
        for (; i < lanes; ++i) { // the last pixels of a strip that is not 4-pixel wide
            if ((i & 3) != 3) {
                out[i] = RoundFiltered(t[i], divisor);
            }
            if (stepT) {
                t[i] += d[i];
            }
            if (stepD) {
                d[i] += rn[i] - ra[i] - rb[i] + r0[i];
            }
        }
    }
}

template <typename Divide>
void ColumnTentRows(const SourceRows& rows, unsigned char* dst, int dstStep, IppiSize roi, int n,
                    int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Divide divide(divisor);
    for (int x = 0; x < roi.width; x += kStripPixels) {
        const int pixels = std::min(kStripPixels, roi.width - x);
        ColumnTentStrip(rows, intptr_t(x) * 4, dst + intptr_t(x) * 4, dstStep, pixels, roi.height,
                        n, tent, divide, divisor);
    }
}

template <typename Divide>
void ColumnTent(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                IppiSize roi, int n, int anchor, int divisor) {
    ColumnTentRows<Divide>(PlainSourceRows(src, srcStep, roi.height, n, anchor), dst, dstStep, roi,
                           n, divisor);
}

// --- row filter ---------------------------------------------------------------------------

// Sum of pixels [from, from + count) of a row, per channel.
inline __m128i SumPixels(const unsigned char* in, int from, int count) {
    __m128i sum = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (int j = from; j < from + count; ++j) {
        sum = _mm_add_epi32(
            sum,
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(LoadPixel(in + intptr_t(j) * 4), zero), zero));
    }
    return sum;
}

inline __m128i PixelLanes(const unsigned char* p) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(LoadPixel(p), zero), zero);
}

template <typename Divide>
void RowTentOne(const unsigned char* in, unsigned char* out, int width, int n, TentShape tent,
                const Divide& divide) {
    // T(0) = B(0) + ... + B(a - 1), D(0) = B(a) - B(0), by stepping B along the row.
    __m128i b = SumPixels(in, 0, tent.b);
    const __m128i b0 = b;
    __m128i t = _mm_setzero_si128();
    for (int k = 0; k < tent.a; ++k) {
        t = _mm_add_epi32(t, b);
        if (k + 1 < tent.a || width > 1) {
            b = _mm_add_epi32(b, _mm_sub_epi32(PixelLanes(in + intptr_t(k + tent.b) * 4),
                                               PixelLanes(in + intptr_t(k) * 4)));
        }
    }
    __m128i d = width > 1 ? _mm_sub_epi32(b, b0) : _mm_setzero_si128();

    const unsigned char* ra = in + intptr_t(tent.a) * 4;
    const unsigned char* rb = in + intptr_t(tent.b) * 4;
    const unsigned char* rn = in + intptr_t(n + 1) * 4;
    int i = 0;
    // Four outputs per step while all four following second differences are needed.
    for (; i + 6 <= width; i += 4) {
        const intptr_t o = intptr_t(i) * 4;
        __m128i lo, hi, e[4];
        SecondDifference(in + o, ra + o, rb + o, rn + o, lo, hi);
        WidenSigned(lo, e[0], e[1]);
        WidenSigned(hi, e[2], e[3]);
        __m128i q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = divide(t);
            t = _mm_add_epi32(t, d);
            d = _mm_add_epi32(d, e[k]);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o),
                         PackKeepingAlpha(q[0], q[1], q[2], q[3], Load16(out + o)));
    }
    for (; i < width; ++i) {
        const intptr_t o = intptr_t(i) * 4;
        StorePixel(out + o, PackPixelKeepingAlpha(divide(t), LoadPixel(out + o)));
        if (i + 1 < width) {
            t = _mm_add_epi32(t, d);
        }
        if (i + 2 < width) {
            const __m128i e = _mm_sub_epi32(_mm_add_epi32(PixelLanes(rn + o), PixelLanes(in + o)),
                                            _mm_add_epi32(PixelLanes(ra + o), PixelLanes(rb + o)));
            d = _mm_add_epi32(d, e);
        }
    }
}

template <typename Divide>
void RowTent(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep, IppiSize roi,
             int n, int anchor, int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Divide divide(divisor);
    for (int y = 0; y < roi.height; ++y) {
        RowTentOne(src + intptr_t(y) * srcStep - intptr_t(anchor) * 4, dst + intptr_t(y) * dstStep,
                   roi.width, n, tent, divide);
    }
}

constexpr TentPaths<ColumnTentRowsFn> kColumnTentRows{ColumnTentRows<Divider>, kExactFloatLimit,
                                                      ColumnTentRows<WideDivider>};
constexpr TentPaths<TentFilterFn> kColumnTent{ColumnTent<Divider>, kExactFloatLimit,
                                              ColumnTent<WideDivider>};
constexpr TentPaths<TentFilterFn> kRowTent{RowTent<Divider>, kExactFloatLimit,
                                           RowTent<WideDivider>};

} // namespace

int FilterColumnReplicate_8u_AC4R_sse2(const unsigned char* src, int srcStep, int srcRows,
                                       unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                       const int* kernel, int kernelSize, int yAnchor,
                                       int divisor) {
    return FilterColumnReplicateByShape(src, srcStep, srcRows, dst, dstStep, dstRoi, roiTop, kernel,
                                        kernelSize, yAnchor, divisor, kColumnTentRows);
}

int ippiFilterColumn_8u_AC4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int yAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, yAnchor, divisor,
                         kColumnTent, ippiFilterColumn_8u_AC4R_generic);
}

int ippiFilterRow_8u_AC4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                               int xAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, xAnchor, divisor,
                         kRowTent, ippiFilterRow_8u_AC4R_generic);
}

} // namespace veltrane::ipp
