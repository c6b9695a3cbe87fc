// AVX2 row and column filters. The same running sums as the SSE2 code, and the same
// division by multiplication with a single-precision reciprocal (see there for why it is
// exact below 2^22), eight 32-bit lanes at a time: the column
// filter walks 32-byte chunks of a strip, the row filter runs two rows side by side, one
// in each 128-bit half. Tents whose sums could reach 2^22 run the same code with integer
// sums divided in double precision (WideSums); kernels that are not tents take the generic
// code. No vector constant lives at namespace scope: nothing here may run before the
// dispatch has checked that the processor has AVX2.
#include "imaging/kernels/Filter.h"

#include "imaging/kernels/FilterInternal.h"
#include "imaging/kernels/IppStatus.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace veltrane::ipp {

namespace {

constexpr int kStripPixels = 512;
constexpr int kStripLanes = kStripPixels * 4; // one 32-bit lane per byte, alpha included

inline __m128i Load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m256i Load32(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 16 bytes of `lo` in the low half, 16 bytes of `hi` in the high half.
inline __m256i LoadPair(const unsigned char* lo, const unsigned char* hi) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(lo)), Load16(hi), 1);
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

inline __m128i PixelLanes(const unsigned char* p) {
    return _mm_cvtepu8_epi32(LoadPixel(p));
}

// The running sums T of the tent paths and their quotients (s + d/2) / d, truncated, as
// trunc((s + d/2 + 0.5) * (1/d)), in one of two forms. The paths are written once, over
// either.
//
// SingleSums, for the kernels whose sums stay below 2^22: T in single precision with the
// rounding offset d/2 + 0.5 added in. Every value it takes is below 2^22 plus that half, so
// the additions are exact, and each quotient is one multiplication and one truncation.
struct SingleSums {
    using Value = float;
    using Vector = __m256;

    float offset;
    float reciprocal;

    explicit SingleSums(int d) : offset(float(d / 2) + 0.5f), reciprocal(1.0f / float(d)) {}

    Value Biased(Value t) const { return t + offset; }
    Vector FromInt(__m256i t) const {
        return _mm256_add_ps(_mm256_cvtepi32_ps(t), _mm256_set1_ps(offset));
    }
    __m256i ToInt(Vector t) const { // exact integers
        return _mm256_cvttps_epi32(_mm256_sub_ps(t, _mm256_set1_ps(offset)));
    }
    static Vector Load(const Value* p) { return _mm256_load_ps(p); }
    static void Store(Value* p, Vector t) { _mm256_store_ps(p, t); }
    static Vector Step(Vector t, __m256i d) { return _mm256_add_ps(t, _mm256_cvtepi32_ps(d)); }
    __m256i Quotient(Vector t) const {
        return _mm256_cvttps_epi32(_mm256_mul_ps(t, _mm256_set1_ps(reciprocal)));
    }
    int Quotient(Value t) const { return int(t * reciprocal); }
    __m128i Quotient(__m128i s) const { // integer sums, without the offset
        const __m128 x = _mm_add_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(offset));
        return _mm_cvttps_epi32(_mm_mul_ps(x, _mm_set1_ps(reciprocal)));
    }
};

// WideSums, for every other tent: T in 32-bit integers, each quotient formed in double
// precision, exact for every sum the argument check lets through (the argument is at
// WideDivider in Filter_sse2.cpp). Half the lanes per division, the rest as before.
struct WideSums {
    using Value = int32_t;
    using Vector = __m256i;

    double offset;
    double reciprocal;

    explicit WideSums(int d) : offset(double(d / 2) + 0.5), reciprocal(1.0 / double(d)) {}

    Value Biased(Value t) const { return t; }
    Vector FromInt(__m256i t) const { return t; }
    __m256i ToInt(Vector t) const { return t; }
    static Vector Load(const Value* p) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void Store(Value* p, Vector t) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), t); }
    static Vector Step(Vector t, __m256i d) { return _mm256_add_epi32(t, d); }
    __m128i Quotient(__m128i s) const {
        const __m256d x = _mm256_add_pd(_mm256_cvtepi32_pd(s), _mm256_set1_pd(offset));
        return _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(reciprocal)));
    }
    __m256i Quotient(Vector t) const {
        return _mm256_set_m128i(Quotient(_mm256_extracti128_si256(t, 1)),
                                Quotient(_mm256_castsi256_si128(t)));
    }
    int Quotient(Value t) const { return int((double(t) + offset) * reciprocal); }
};

inline __m256i KeepAlpha(__m256i bytes, __m256i oldDst) {
    return _mm256_blendv_epi8(bytes, oldDst, _mm256_set1_epi32(int(0xFF000000u)));
}

inline __m128i KeepAlpha(__m128i bytes, __m128i oldDst) {
    return _mm_blendv_epi8(bytes, oldDst, _mm_set1_epi32(int(0xFF000000u)));
}

inline __m128i PackPixel(__m128i q) {
    const __m128i words = _mm_packs_epi32(q, q);
    return _mm_packus_epi16(words, words);
}

// --- column filter --------------------------------------------------------------------

// rn + r0 - ra - rb for 32 bytes, as four vectors of 32-bit lanes in byte order.
inline void SecondDifference(const unsigned char* r0, const unsigned char* ra,
                             const unsigned char* rb, const unsigned char* rn, __m256i e[4]) {
    for (int h = 0; h < 2; ++h) {
        const int o = 16 * h;
        const __m256i w = _mm256_sub_epi16(_mm256_add_epi16(_mm256_cvtepu8_epi16(Load16(rn + o)),
                                                            _mm256_cvtepu8_epi16(Load16(r0 + o))),
                                           _mm256_add_epi16(_mm256_cvtepu8_epi16(Load16(ra + o)),
                                                            _mm256_cvtepu8_epi16(Load16(rb + o))));
        e[2 * h] = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(w));
        e[2 * h + 1] = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(w, 1));
    }
}

// Zeroes `lanes` sums (integers or floats, whose zero is all bits clear). No library
// template here: compiled with -mavx2, an instance of one could be the copy the linker
// keeps for the generic code as well.
template <typename Value> void ClearLanes(Value* sums, int lanes) {
    std::memset(sums, 0, sizeof(Value) * static_cast<std::size_t>(lanes));
}

// Column strips are walked row by row with their running sums in arrays. A strip of
// 512 pixels keeps those arrays (24 KiB) in the first-level cache and reads each source
// row in 2 KiB runs, which the prefetchers follow; the rows it reads again a and b rows
// later are still in the second-level cache.
template <typename Sums>
void ColumnTentStrip(const SourceRows& rows, intptr_t xBytes, unsigned char* dst, int dstStep,
                     int pixels, int height, int n, TentShape tent, const Sums& sums) {
    using Value = typename Sums::Value;
    alignas(32) Value t[kStripLanes]; // T in the form of Sums (offset included, if any)
    alignas(32) int32_t d[kStripLanes];
    alignas(32) int32_t b[kStripLanes];
    const int lanes = pixels * 4;
    const int vectorLanes = lanes & ~31; // whole 32-byte chunks
    const auto row = [&](int r) { return RowOf(rows, r) + xBytes; };

    // B(0) over the first b rows, then T(0) = B(0) + ... + B(a - 1) by stepping B down,
    // and D(0) = B(a) - B(0).
    ClearLanes(b, lanes);
    for (int r = 0; r < tent.b; ++r) {
        const unsigned char* p = row(r);
        for (int i = 0; i < lanes; ++i) {
            b[i] += p[i];
        }
    }
    ClearLanes(d, lanes);
    for (int i = 0; i < lanes; ++i) {
        d[i] -= b[i];
    }
    ClearLanes(t, lanes);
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

    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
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
        for (; i < vectorLanes; i += 32) {
            if ((i & 63) == 0) { // once a cache line
                _mm_prefetch(reinterpret_cast<const char*>(nextEntering + i), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(nextOut + i), _MM_HINT_T0);
            }
            typename Sums::Vector tv[4];
            __m256i q[4];
            for (int k = 0; k < 4; ++k) {
                tv[k] = Sums::Load(t + i + 8 * k);
                q[k] = sums.Quotient(tv[k]);
            }
            const __m256i bytes = _mm256_permutevar8x32_epi32(
                _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3])),
                order);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                _mm256_blendv_epi8(bytes, Load32(out + i), alpha));
            if (!stepT) {
                continue;
            }
            __m256i dv[4];
            for (int k = 0; k < 4; ++k) {
                dv[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(d + i + 8 * k));
                Sums::Store(t + i + 8 * k, Sums::Step(tv[k], dv[k]));
            }
            if (!stepD) {
                continue;
            }
            __m256i e[4];
            SecondDifference(r0 + i, ra + i, rb + i, rn + i, e);
            for (int k = 0; k < 4; ++k) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 8 * k),
                                   _mm256_add_epi32(dv[k], e[k]));
            }
        }
        for (; i < lanes; ++i) { // the last pixels of a strip that is not 8 pixels wide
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
void ColumnTentRows(const SourceRows& rows, unsigned char* dst, int dstStep, IppiSize roi, int n,
                    int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Sums sums(divisor);
    for (int x = 0; x < roi.width; x += kStripPixels) {
        ColumnTentStrip(rows, intptr_t(x) * 4, dst + intptr_t(x) * 4, dstStep,
                        roi.width - x < kStripPixels ? roi.width - x : kStripPixels, roi.height, n,
                        tent, sums);
    }
}

// --- row filter ---------------------------------------------------------------------------

// The running sums of one row: T and D per channel (alpha lane included).
struct RowState {
    __m128i t;
    __m128i d;
};

// T(0) = B(0) + ... + B(a - 1) and D(0) = B(a) - B(0), stepping B along the row.
RowState StartRow(const unsigned char* in, int width, TentShape tent) {
    __m128i b = _mm_setzero_si128();
    for (int j = 0; j < tent.b; ++j) {
        b = _mm_add_epi32(b, PixelLanes(in + intptr_t(j) * 4));
    }
    const __m128i b0 = b;
    __m128i t = _mm_setzero_si128();
    for (int k = 0; k < tent.a; ++k) {
        t = _mm_add_epi32(t, b);
        if (k + 1 < tent.a || width > 1) {
            b = _mm_add_epi32(b, _mm_sub_epi32(PixelLanes(in + intptr_t(k + tent.b) * 4),
                                               PixelLanes(in + intptr_t(k) * 4)));
        }
    }
    return RowState{t, width > 1 ? _mm_sub_epi32(b, b0) : _mm_setzero_si128()};
}

// Outputs `from` .. width - 1 of one row, one pixel at a time.
template <typename Sums>
void FinishRow(const unsigned char* in, unsigned char* out, int from, int width, int n,
               TentShape tent, const Sums& sums, RowState s) {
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

// Two rows at once: row `in0` in the low 128-bit half of every vector, `in1` in the high.
template <typename Sums>
void RowTentPair(const unsigned char* in0, const unsigned char* in1, unsigned char* out0,
                 unsigned char* out1, int width, int n, TentShape tent, const Sums& sums) {
    const RowState s0 = StartRow(in0, width, tent);
    const RowState s1 = StartRow(in1, width, tent);
    typename Sums::Vector t = sums.FromInt(_mm256_set_m128i(s1.t, s0.t));
    __m256i d = _mm256_set_m128i(s1.d, s0.d);
    const intptr_t a4 = intptr_t(tent.a) * 4;
    const intptr_t b4 = intptr_t(tent.b) * 4;
    const intptr_t n4 = intptr_t(n + 1) * 4;
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    // Four outputs per row and step while all four following second differences are needed.
    for (; i + 6 <= width; i += 4) {
        const intptr_t o = intptr_t(i) * 4;
        const __m256i v0 = LoadPair(in0 + o, in1 + o);
        const __m256i va = LoadPair(in0 + o + a4, in1 + o + a4);
        const __m256i vb = LoadPair(in0 + o + b4, in1 + o + b4);
        const __m256i vn = LoadPair(in0 + o + n4, in1 + o + n4);
        // Pixels 0, 1 (lo) and 2, 3 (hi) of each half as 16-bit lanes.
        const __m256i lo = _mm256_sub_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi8(vn, zero), _mm256_unpacklo_epi8(v0, zero)),
            _mm256_add_epi16(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero)));
        const __m256i hi = _mm256_sub_epi16(
            _mm256_add_epi16(_mm256_unpackhi_epi8(vn, zero), _mm256_unpackhi_epi8(v0, zero)),
            _mm256_add_epi16(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero)));
        const __m256i e[4] = {
            _mm256_srai_epi32(_mm256_unpacklo_epi16(lo, lo), 16),
            _mm256_srai_epi32(_mm256_unpackhi_epi16(lo, lo), 16),
            _mm256_srai_epi32(_mm256_unpacklo_epi16(hi, hi), 16),
            _mm256_srai_epi32(_mm256_unpackhi_epi16(hi, hi), 16),
        };
        __m256i q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = sums.Quotient(t);
            t = Sums::Step(t, d);
            d = _mm256_add_epi32(d, e[k]);
        }
        // Within each half: pixels 0..3 of that half's row, in order.
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
        const __m256i merged = KeepAlpha(bytes, LoadPair(out0 + o, out1 + o));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out0 + o), _mm256_castsi256_si128(merged));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out1 + o), _mm256_extracti128_si256(merged, 1));
    }
    const __m256i ti = sums.ToInt(t);
    FinishRow(in0, out0, i, width, n, tent, sums,
              RowState{_mm256_castsi256_si128(ti), _mm256_castsi256_si128(d)});
    FinishRow(in1, out1, i, width, n, tent, sums,
              RowState{_mm256_extracti128_si256(ti, 1), _mm256_extracti128_si256(d, 1)});
}

template <typename Sums>
void RowTent(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep, IppiSize roi,
             int n, int anchor, int divisor) {
    const TentShape tent = TentShapeOf(n);
    const Sums sums(divisor);
    const auto in = [&](int y) { return src + intptr_t(y) * srcStep - intptr_t(anchor) * 4; };
    const auto out = [&](int y) { return dst + intptr_t(y) * dstStep; };
    int y = 0;
    for (; y + 2 <= roi.height; y += 2) {
        RowTentPair(in(y), in(y + 1), out(y), out(y + 1), roi.width, n, tent, sums);
    }
    if (y < roi.height) {
        FinishRow(in(y), out(y), 0, roi.width, n, tent, sums, StartRow(in(y), roi.width, tent));
    }
}

// Clears the upper halves of the vector registers before returning to code that may use
// the older SSE encodings: left dirty, they make every such instruction afterwards wait on
// a merge, which slowed the glow's per-pixel passes after the filters about threefold. The
// compiler normally inserts this itself but can miss it where a 256-bit value lives across
// a call, as in the row filter.
inline void LeaveAvx() {
    _mm256_zeroupper();
}

template <typename Sums>
void ColumnTentRowsAndLeave(const SourceRows& rows, unsigned char* dst, int dstStep, IppiSize roi,
                            int n, int divisor) {
    ColumnTentRows<Sums>(rows, dst, dstStep, roi, n, divisor);
    LeaveAvx();
}

template <typename Sums>
void ColumnTentAndLeave(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                        IppiSize roi, int n, int anchor, int divisor) {
    ColumnTentRowsAndLeave<Sums>(PlainSourceRows(src, srcStep, roi.height, n, anchor), dst, dstStep,
                                 roi, n, divisor);
}

template <typename Sums>
void RowTentAndLeave(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                     IppiSize roi, int n, int anchor, int divisor) {
    RowTent<Sums>(src, srcStep, dst, dstStep, roi, n, anchor, divisor);
    LeaveAvx();
}

constexpr TentPaths<ColumnTentRowsFn> kColumnTentRows{
    ColumnTentRowsAndLeave<SingleSums>, kExactFloatLimit, ColumnTentRowsAndLeave<WideSums>};
constexpr TentPaths<TentFilterFn> kColumnTent{ColumnTentAndLeave<SingleSums>, kExactFloatLimit,
                                              ColumnTentAndLeave<WideSums>};
constexpr TentPaths<TentFilterFn> kRowTent{RowTentAndLeave<SingleSums>, kExactFloatLimit,
                                           RowTentAndLeave<WideSums>};

} // namespace

int FilterColumnReplicate_8u_AC4R_avx2(const unsigned char* src, int srcStep, int srcRows,
                                       unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                       const int* kernel, int kernelSize, int yAnchor,
                                       int divisor) {
    return FilterColumnReplicateByShape(src, srcStep, srcRows, dst, dstStep, dstRoi, roiTop, kernel,
                                        kernelSize, yAnchor, divisor, kColumnTentRows);
}

int ippiFilterColumn_8u_AC4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                                  int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                                  int yAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, yAnchor, divisor,
                         kColumnTent, ippiFilterColumn_8u_AC4R_generic);
}

int ippiFilterRow_8u_AC4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst,
                               int dstStep, IppiSize dstRoi, const int* kernel, int kernelSize,
                               int xAnchor, int divisor) {
    return FilterByShape(src, srcStep, dst, dstStep, dstRoi, kernel, kernelSize, xAnchor, divisor,
                         kRowTent, ippiFilterRow_8u_AC4R_generic);
}

} // namespace veltrane::ipp
