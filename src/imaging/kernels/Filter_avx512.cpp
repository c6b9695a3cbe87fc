// AVX-512 row and column filters: the AVX2 code's running sums and single-precision
// division (exact below 2^22, see Filter_sse2.cpp) on twice the lanes. The column filter
// walks 64-byte chunks of a strip; the row filter runs four rows side by side, one in each
// 128-bit lane. Tents whose sums could reach 2^22 run the same code with integer sums
// divided in double precision (WideSums, as in the AVX2 code); kernels that are not tents
// take the generic code.
//
// Every vector constant is made inside a function with the AVX-512 attribute
// (Avx512Target.h), never at namespace scope, where the baseline processor would build it.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/Filter.h"

#include "imaging/kernels/FilterInternal.h"
#include "imaging/kernels/IppStatus.h"

#include <algorithm>
#include <cstring>

namespace veltrane::ipp {

namespace {

constexpr int kStripPixels = 512;
constexpr int kStripLanes = kStripPixels * 4; // one 32-bit lane per byte, alpha included
constexpr unsigned long long kAlphaBytes = 0x8888888888888888ull; // byte 3 of each pixel

VELTRANE_AVX512 inline __m128i Load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VELTRANE_AVX512 inline __m128i LoadPixel(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

VELTRANE_AVX512 inline void StorePixel(unsigned char* p, __m128i v) {
    const int32_t bits = _mm_cvtsi128_si32(v);
    std::memcpy(p, &bits, 4);
}

VELTRANE_AVX512 inline __m128i PixelLanes(const unsigned char* p) {
    return _mm_cvtepu8_epi32(LoadPixel(p));
}

VELTRANE_AVX512 inline __m128i PackPixel(__m128i q) {
    const __m128i words = _mm_packs_epi32(q, q);
    return _mm_packus_epi16(words, words);
}

VELTRANE_AVX512 inline __m128i KeepAlpha(__m128i bytes, __m128i oldDst) {
    return _mm_blendv_epi8(bytes, oldDst, _mm_set1_epi32(int(0xFF000000u)));
}

// The running sums T of the tent paths and their quotients (s + d/2) / d, truncated, as
// trunc((s + d/2 + 0.5) * (1/d)), in the two forms of the AVX2 code: SingleSums in single
// precision with the offset added in (sums below 2^22), WideSums in 32-bit integers divided
// in double precision (every other tent).
struct SingleSums {
    using Value = float;
    using Vector = __m512;

    float offset;
    float reciprocal;

    explicit SingleSums(int d) : offset(float(d / 2) + 0.5f), reciprocal(1.0f / float(d)) {}

    Value Biased(Value t) const { return t + offset; }
    VELTRANE_AVX512 Vector FromInt(__m512i t) const {
        return _mm512_add_ps(_mm512_cvtepi32_ps(t), _mm512_set1_ps(offset));
    }
    VELTRANE_AVX512 __m512i ToInt(Vector t) const { // exact integers
        return _mm512_cvttps_epi32(_mm512_sub_ps(t, _mm512_set1_ps(offset)));
    }
    VELTRANE_AVX512 static Vector Load(const Value* p) { return _mm512_load_ps(p); }
    VELTRANE_AVX512 static void Store(Value* p, Vector t) { _mm512_store_ps(p, t); }
    VELTRANE_AVX512 static Vector Step(Vector t, __m512i d) {
        return _mm512_add_ps(t, _mm512_cvtepi32_ps(d));
    }
    VELTRANE_AVX512 __m512i Quotient(Vector t) const {
        return _mm512_cvttps_epi32(_mm512_mul_ps(t, _mm512_set1_ps(reciprocal)));
    }
    int Quotient(Value t) const { return int(t * reciprocal); }
    VELTRANE_AVX512 __m128i Quotient(__m128i s) const { // integer sums, without the offset
        const __m128 x = _mm_add_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(offset));
        return _mm_cvttps_epi32(_mm_mul_ps(x, _mm_set1_ps(reciprocal)));
    }
};

struct WideSums {
    using Value = int32_t;
    using Vector = __m512i;

    double offset;
    double reciprocal;

    explicit WideSums(int d) : offset(double(d / 2) + 0.5), reciprocal(1.0 / double(d)) {}

    Value Biased(Value t) const { return t; }
    VELTRANE_AVX512 Vector FromInt(__m512i t) const { return t; }
    VELTRANE_AVX512 __m512i ToInt(Vector t) const { return t; }
    VELTRANE_AVX512 static Vector Load(const Value* p) { return _mm512_load_si512(p); }
    VELTRANE_AVX512 static void Store(Value* p, Vector t) { _mm512_store_si512(p, t); }
    VELTRANE_AVX512 static Vector Step(Vector t, __m512i d) { return _mm512_add_epi32(t, d); }
    VELTRANE_AVX512 __m256i Quotient(__m256i s) const {
        const __m512d x = _mm512_add_pd(_mm512_cvtepi32_pd(s), _mm512_set1_pd(offset));
        return _mm512_cvttpd_epi32(_mm512_mul_pd(x, _mm512_set1_pd(reciprocal)));
    }
    VELTRANE_AVX512 __m512i Quotient(Vector t) const {
        return _mm512_inserti64x4(_mm512_castsi256_si512(Quotient(_mm512_castsi512_si256(t))),
                                  Quotient(_mm512_extracti64x4_epi64(t, 1)), 1);
    }
    int Quotient(Value t) const { return int((double(t) + offset) * reciprocal); }
    VELTRANE_AVX512 __m128i Quotient(__m128i s) const {
        const __m256d x = _mm256_add_pd(_mm256_cvtepi32_pd(s), _mm256_set1_pd(offset));
        return _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(reciprocal)));
    }
};

// --- column filter --------------------------------------------------------------------

// 32 bytes as 16-bit lanes.
VELTRANE_AVX512 inline __m512i Widen32(const unsigned char* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// rn + r0 - ra - rb for 64 bytes, as four vectors of 32-bit lanes in byte order.
VELTRANE_AVX512 inline void SecondDifference(const unsigned char* r0, const unsigned char* ra,
                                             const unsigned char* rb, const unsigned char* rn,
                                             __m512i e[4]) {
    for (int h = 0; h < 2; ++h) {
        const int o = 32 * h;
        const __m512i w = _mm512_sub_epi16(_mm512_add_epi16(Widen32(rn + o), Widen32(r0 + o)),
                                           _mm512_add_epi16(Widen32(ra + o), Widen32(rb + o)));
        e[2 * h] = _mm512_cvtepi16_epi32(_mm512_castsi512_si256(w));
        e[2 * h + 1] = _mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(w, 1));
    }
}

// One strip, as in the AVX2 code: the running sums of 512 pixels in arrays that stay in
// the first-level cache, each source row read in 2 KiB runs.
template <typename Sums>
VELTRANE_AVX512 void ColumnTentStrip(const SourceRows& rows, intptr_t xBytes, unsigned char* dst,
                                     int dstStep, int pixels, int height, int n, TentShape tent,
                                     const Sums& sums) {
    using Value = typename Sums::Value;
    alignas(64) Value t[kStripLanes]; // T in the form of Sums (offset included, if any)
    alignas(64) int32_t d[kStripLanes];
    alignas(64) int32_t b[kStripLanes];
    const int lanes = pixels * 4;
    const int vectorLanes = lanes & ~63; // whole 64-byte chunks
    const auto row = [&](int r) { return RowOf(rows, r) + xBytes; };

    // B(0) over the first b rows, then T(0) = B(0) + ... + B(a - 1) by stepping B down,
    // and D(0) = B(a) - B(0).
    std::fill(b, b + lanes, 0);
    for (int r = 0; r < tent.b; ++r) {
        const unsigned char* p = row(r);
        for (int i = 0; i < lanes; ++i) {
            b[i] += p[i];
        }
    }
    for (int i = 0; i < lanes; ++i) {
        d[i] = -b[i];
        t[i] = Value(0);
    }
    for (int k = 0; k < tent.a; ++k) {
        for (int i = 0; i < lanes; ++i) {
            t[i] += Value(b[i]); // exact: every partial sum of T is below its form's limit
        }
        // B(k + 1) is needed for T(0) while k + 1 < a, and B(a) for D(0) when height > 1.
        if (k + 1 < tent.a || height > 1) {
            const unsigned char* entering = row(k + tent.b);
            const unsigned char* leaving = row(k);
            for (int i = 0; i < lanes; ++i) {
                b[i] += entering[i] - leaving[i];
            }
        }
    }
    for (int i = 0; i < lanes; ++i) {
        d[i] = height > 1 ? d[i] + b[i] : 0;
        t[i] = sums.Biased(t[i]);
    }

    // After the two packs, dword 4L + m of the result holds bytes 16m + 4L .. + 3.
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    for (int y = 0; y < height; ++y) {
        unsigned char* out = dst + intptr_t(y) * dstStep;
        const bool stepT = y + 1 < height;
        const bool stepD = y + 2 < height;
        const unsigned char* r0 = row(y);
        const unsigned char* ra = row(y + tent.a);
        const unsigned char* rb = row(y + tent.b);
        const unsigned char* rn = row(y + n + 1);
        // The next row's two cold streams, the source row entering the window and the
        // destination row, are fetched one row ahead: each strip row is only a few cache
        // lines long, too short for the hardware to learn the stream in time.
        const unsigned char* nextEntering = y + 3 < height ? row(y + n + 2) : rn;
        const unsigned char* nextOut = y + 1 < height ? out + dstStep : out;
        int i = 0;
        for (; i < vectorLanes; i += 64) {
            _mm_prefetch(reinterpret_cast<const char*>(nextEntering + i), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(nextOut + i), _MM_HINT_T0);
            typename Sums::Vector tv[4];
            __m512i q[4];
            for (int k = 0; k < 4; ++k) {
                tv[k] = Sums::Load(t + i + 16 * k);
                q[k] = sums.Quotient(tv[k]);
            }
            const __m512i bytes = _mm512_permutexvar_epi32(
                order, _mm512_packus_epi16(_mm512_packs_epi32(q[0], q[1]),
                                           _mm512_packs_epi32(q[2], q[3])));
            const __m512i old = _mm512_loadu_si512(out + i);
            _mm512_storeu_si512(out + i, _mm512_mask_blend_epi8(kAlphaBytes, bytes, old));
            if (!stepT) {
                continue;
            }
            __m512i dv[4];
            for (int k = 0; k < 4; ++k) {
                dv[k] = _mm512_load_si512(d + i + 16 * k);
                Sums::Store(t + i + 16 * k, Sums::Step(tv[k], dv[k]));
            }
            if (!stepD) {
                continue;
            }
            __m512i e[4];
            SecondDifference(r0 + i, ra + i, rb + i, rn + i, e);
            for (int k = 0; k < 4; ++k) {
                _mm512_store_si512(d + i + 16 * k, _mm512_add_epi32(dv[k], e[k]));
            }
        }
        for (; i < lanes; ++i) { // the last pixels of a strip that is not 16 pixels wide
            if ((i & 3) != 3) {
                const int q = sums.Quotient(t[i]);
                out[i] = static_cast<unsigned char>(q > 255 ? 255 : q);
            }
            if (stepT) {
                t[i] += Value(d[i]);
            }
            if (stepD) {
                d[i] += rn[i] - ra[i] - rb[i] + r0[i];
            }
        }
    }
}

template <typename Sums>
VELTRANE_AVX512 void ColumnTentRows(const SourceRows& rows, unsigned char* dst, int dstStep,
                                    IppiSize roi, int n, int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Sums sums(divisor);
    for (int x = 0; x < roi.width; x += kStripPixels) {
        ColumnTentStrip(rows, intptr_t(x) * 4, dst + intptr_t(x) * 4, dstStep,
                        std::min(kStripPixels, roi.width - x), roi.height, n, tent, sums);
    }
    _mm256_zeroupper();
}

template <typename Sums>
VELTRANE_AVX512 void ColumnTent(const unsigned char* src, int srcStep, unsigned char* dst,
                                int dstStep, IppiSize roi, int n, int anchor, int divisor) {
    ColumnTentRows<Sums>(PlainSourceRows(src, srcStep, roi.height, n, anchor), dst, dstStep, roi, n,
                         divisor);
}

// --- row filter ---------------------------------------------------------------------------

// The running sums of one row: T and D per channel (alpha lane included).
struct RowState {
    __m128i t;
    __m128i d;
};

// The four 128-bit lanes of v added together.
VELTRANE_AVX512 inline __m128i SumLanes(__m512i v) {
    const __m256i half =
        _mm256_add_epi32(_mm512_castsi512_si256(v), _mm512_extracti64x4_epi64(v, 1));
    return _mm_add_epi32(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
}

// The running sums at the start of a row, four pixels a step: T(0) = sum of w(j) x(j) over the n
// taps, w(j) = min(j + 1, a, b, n - j), and, since a <= b and a + b - 1 = n,
//   D(0) = B(a) - B(0) = x(b) + ... + x(n) - x(0) - ... - x(a - 1).
// These are the integers that stepping B along the row gives, summed here in lanes that do
// not wait on each other.
VELTRANE_AVX512 RowState StartRow(const unsigned char* in, int width, int n, TentShape tent) {
    // Pixel j of the step starting at j0 = 0 sits in 128-bit lane j.
    const __m512i laneIndex = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m512i a = _mm512_set1_epi32(tent.a);
    const __m512i b = _mm512_set1_epi32(tent.b);
    const __m512i nv = _mm512_set1_epi32(n);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi32(1);
    // D reads x(n) too, one past the taps, but only when there is a second output.
    const int pixels = width > 1 ? n + 1 : n;
    __m512i t = zero;
    __m512i d = zero;
    for (int j0 = 0; j0 < pixels; j0 += 4) {
        const int count = std::min(4, pixels - j0);
        const __mmask16 present = __mmask16((1u << (4 * count)) - 1);
        const __m512i x =
            _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(present, in + intptr_t(j0) * 4));
        const __m512i j = _mm512_add_epi32(laneIndex, _mm512_set1_epi32(j0));
        const __m512i w =
            _mm512_max_epi32(zero, _mm512_min_epi32(_mm512_min_epi32(_mm512_add_epi32(j, one), a),
                                                    _mm512_min_epi32(b, _mm512_sub_epi32(nv, j))));
        t = _mm512_add_epi32(t, _mm512_mullo_epi32(x, w));
        d = _mm512_mask_add_epi32(d, _mm512_cmpge_epi32_mask(j, b), d, x);
        d = _mm512_mask_sub_epi32(d, _mm512_cmplt_epi32_mask(j, a), d, x);
    }
    return RowState{SumLanes(t), width > 1 ? SumLanes(d) : _mm_setzero_si128()};
}

// Outputs `from` .. width - 1 of one row, one pixel at a time.
template <typename Sums>
VELTRANE_AVX512 void FinishRow(const unsigned char* in, unsigned char* out, int from, int width,
                               int n, TentShape tent, const Sums& sums, RowState s) {
    for (int i = from; i < width; ++i) {
        const intptr_t o = intptr_t(i) * 4;
        StorePixel(out + o, KeepAlpha(PackPixel(sums.Quotient(s.t)), LoadPixel(out + o)));
        if (i + 1 < width) {
            s.t = _mm_add_epi32(s.t, s.d);
        }
        if (i + 2 < width) {
            const __m128i e = _mm_sub_epi32(
                _mm_add_epi32(PixelLanes(in + o + intptr_t(n + 1) * 4), PixelLanes(in + o)),
                _mm_add_epi32(PixelLanes(in + o + intptr_t(tent.a) * 4),
                              PixelLanes(in + o + intptr_t(tent.b) * 4)));
            s.d = _mm_add_epi32(s.d, e);
        }
    }
}

// 16 bytes of each of four rows, row k in 128-bit lane k.
VELTRANE_AVX512 inline __m512i LoadFour(const unsigned char* const in[4], intptr_t o) {
    __m512i v = _mm512_castsi128_si512(Load16(in[0] + o));
    v = _mm512_inserti32x4(v, Load16(in[1] + o), 1);
    v = _mm512_inserti32x4(v, Load16(in[2] + o), 2);
    return _mm512_inserti32x4(v, Load16(in[3] + o), 3);
}

// Four 128-bit values as the lanes of one vector.
VELTRANE_AVX512 inline __m512i JoinLanes(const __m128i v[4]) {
    __m512i r = _mm512_castsi128_si512(v[0]);
    r = _mm512_inserti32x4(r, v[1], 1);
    r = _mm512_inserti32x4(r, v[2], 2);
    return _mm512_inserti32x4(r, v[3], 3);
}

// Four rows at once, row k in 128-bit lane k of every vector.
template <typename Sums>
VELTRANE_AVX512 void RowTentFour(const unsigned char* const in[4], unsigned char* const out[4],
                                 int width, int n, TentShape tent, const Sums& sums) {
    RowState s[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = StartRow(in[k], width, n, tent);
    }
    const __m128i t0[4] = {s[0].t, s[1].t, s[2].t, s[3].t};
    const __m128i d0[4] = {s[0].d, s[1].d, s[2].d, s[3].d};
    typename Sums::Vector t = sums.FromInt(JoinLanes(t0));
    __m512i d = JoinLanes(d0);
    const intptr_t a4 = intptr_t(tent.a) * 4;
    const intptr_t b4 = intptr_t(tent.b) * 4;
    const intptr_t n4 = intptr_t(n + 1) * 4;
    const __m512i zero = _mm512_setzero_si512();
    int i = 0;
    // Four outputs per row and step while all four following second differences are needed.
    for (; i + 6 <= width; i += 4) {
        const intptr_t o = intptr_t(i) * 4;
        if ((i & 15) == 0 && i + 260 < width) {
            // The destination rows and the leading edge of the source rows a little ahead,
            // once a cache line (the destination's alpha is read back): eight streams at once
            // are more than the hardware follows in time. Both addresses stay inside their
            // rows.
            for (int k = 0; k < 4; ++k) {
                _mm_prefetch(reinterpret_cast<const char*>(out[k] + o + 1024), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(in[k] + o + n4 + 1024), _MM_HINT_T0);
            }
        }
        const __m512i v0 = LoadFour(in, o);
        const __m512i va = LoadFour(in, o + a4);
        const __m512i vb = LoadFour(in, o + b4);
        const __m512i vn = LoadFour(in, o + n4);
        // Pixels 0, 1 (lo) and 2, 3 (hi) of each lane as 16-bit lanes.
        const __m512i lo = _mm512_sub_epi16(
            _mm512_add_epi16(_mm512_unpacklo_epi8(vn, zero), _mm512_unpacklo_epi8(v0, zero)),
            _mm512_add_epi16(_mm512_unpacklo_epi8(va, zero), _mm512_unpacklo_epi8(vb, zero)));
        const __m512i hi = _mm512_sub_epi16(
            _mm512_add_epi16(_mm512_unpackhi_epi8(vn, zero), _mm512_unpackhi_epi8(v0, zero)),
            _mm512_add_epi16(_mm512_unpackhi_epi8(va, zero), _mm512_unpackhi_epi8(vb, zero)));
        const __m512i e[4] = {
            _mm512_srai_epi32(_mm512_unpacklo_epi16(lo, lo), 16),
            _mm512_srai_epi32(_mm512_unpackhi_epi16(lo, lo), 16),
            _mm512_srai_epi32(_mm512_unpacklo_epi16(hi, hi), 16),
            _mm512_srai_epi32(_mm512_unpackhi_epi16(hi, hi), 16),
        };
        __m512i q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = sums.Quotient(t);
            t = Sums::Step(t, d);
            d = _mm512_add_epi32(d, e[k]);
        }
        // Within each lane: pixels 0..3 of that lane's row, in order.
        const __m512i bytes =
            _mm512_packus_epi16(_mm512_packs_epi32(q[0], q[1]), _mm512_packs_epi32(q[2], q[3]));
        const __m512i merged = _mm512_mask_blend_epi8(kAlphaBytes, bytes, LoadFour(out, o));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0] + o), _mm512_castsi512_si128(merged));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[1] + o),
                         _mm512_extracti32x4_epi32(merged, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[2] + o),
                         _mm512_extracti32x4_epi32(merged, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[3] + o),
                         _mm512_extracti32x4_epi32(merged, 3));
    }
    const __m512i ti = sums.ToInt(t);
    const __m128i tl[4] = {_mm512_castsi512_si128(ti), _mm512_extracti32x4_epi32(ti, 1),
                           _mm512_extracti32x4_epi32(ti, 2), _mm512_extracti32x4_epi32(ti, 3)};
    const __m128i dl[4] = {_mm512_castsi512_si128(d), _mm512_extracti32x4_epi32(d, 1),
                           _mm512_extracti32x4_epi32(d, 2), _mm512_extracti32x4_epi32(d, 3)};
    for (int k = 0; k < 4; ++k) {
        FinishRow(in[k], out[k], i, width, n, tent, sums, RowState{tl[k], dl[k]});
    }
}

template <typename Sums>
VELTRANE_AVX512 void RowTent(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize roi, int n, int anchor, int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Sums sums(divisor);
    const auto in = [&](int y) { return src + intptr_t(y) * srcStep - intptr_t(anchor) * 4; };
    const auto out = [&](int y) { return dst + intptr_t(y) * dstStep; };
    int y = 0;
    // Bytes each row's running sums start from: the taps and, for a second output, the
    // pixel past them (the row's reach).
    const intptr_t startBytes = intptr_t(roi.width > 1 ? n + 1 : n) * 4;
    for (; y + 4 <= roi.height; y += 4) {
        // The starts of the next four rows, which no stream has reached yet, are brought
        // into the second-level cache while these four rows run.
        for (int k = 4; k < 8 && y + k < roi.height; ++k) {
            for (intptr_t o = 0; o < startBytes; o += 64) {
                _mm_prefetch(reinterpret_cast<const char*>(in(y + k) + o), _MM_HINT_T1);
            }
        }
        const unsigned char* const rows[4] = {in(y), in(y + 1), in(y + 2), in(y + 3)};
        unsigned char* const outs[4] = {out(y), out(y + 1), out(y + 2), out(y + 3)};
        RowTentFour(rows, outs, roi.width, n, tent, sums);
    }
    for (; y < roi.height; ++y) {
        FinishRow(in(y), out(y), 0, roi.width, n, tent, sums, StartRow(in(y), roi.width, n, tent));
    }
    _mm256_zeroupper();
}

constexpr TentPaths<ColumnTentRowsFn> kColumnTentRows{ColumnTentRows<SingleSums>, kExactFloatLimit,
                                                      ColumnTentRows<WideSums>};
constexpr TentPaths<TentFilterFn> kColumnTent{ColumnTent<SingleSums>, kExactFloatLimit,
                                              ColumnTent<WideSums>};
constexpr TentPaths<TentFilterFn> kRowTent{RowTent<SingleSums>, kExactFloatLimit,
                                           RowTent<WideSums>};

} // namespace

int FilterColumnReplicate_8u_AC4R_avx512(const unsigned char* src, int srcStep, int srcRows,
                                         unsigned char* dst, int dstStep, IppiSize dstRoi,
                                         int roiTop, const int* kernel, int kernelSize, int yAnchor,
                                         int divisor) {
    return FilterColumnReplicateByShape(src, srcStep, srcRows, dst, dstStep, dstRoi, roiTop, kernel,
                                        kernelSize, yAnchor, divisor, kColumnTentRows);
}

int ippiFilterColumn_8u_AC4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst,
                                    int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                    int yAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, yAnchor, divisor,
                         kColumnTent, ippiFilterColumn_8u_AC4R_generic);
}

int ippiFilterRow_8u_AC4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst,
                                 int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                 int xAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, xAnchor, divisor,
                         kRowTent, ippiFilterRow_8u_AC4R_generic);
}

} // namespace veltrane::ipp
