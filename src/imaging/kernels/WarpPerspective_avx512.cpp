// The perspective warp's AVX-512 variant: sixteen pixels per step. Same bytes as the
// generic code, by the same argument as the AVX2 variant (WarpPerspective_avx2.cpp): the
// homogeneous coordinates run in the generic code's four chains of additions (see Pair);
// each position is divided, clamped and truncated with the same double operations, eight
// lanes at a time; the rest is exact integer work. The last pixels of a span are computed
// as a whole step and stored under a mask: a pixel past the span only ever reads the
// source region, because every position is clamped into it.

#include "imaging/kernels/Avx512Target.h"

#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"

#include <cstdint>

namespace veltrane::ipp {

namespace {

using warp::WarpPlan;

struct Constants {
    __m512d stepU, stepV, stepW;
    __m512d uHigh, vHigh;
    __m512i fuLow, fvLow, xiMax, yiMax, srcStep;
};

VELTRANE_AVX512 static inline Constants MakeConstants(const WarpPlan& p) {
    return {_mm512_set1_pd(p.step[0]),  _mm512_set1_pd(p.step[1]),
            _mm512_set1_pd(p.step[2]),  _mm512_set1_pd(p.uHigh),
            _mm512_set1_pd(p.vHigh),    _mm512_set1_epi32(p.fuLow),
            _mm512_set1_epi32(p.fvLow), _mm512_set1_epi32(p.xiMax),
            _mm512_set1_epi32(p.yiMax), _mm512_set1_epi32(int(p.srcStep))};
}

// Homogeneous coordinates of eight consecutive pixels: two successive values of the
// four chains, step k in the low half and step k + 1 in the high one. Adding one step to
// both halves gives steps k + 1 and k + 2; the high half's sum is exactly the next
// chain value and the low half's repeats the one the high half held, so every value is
// the chain's own and no halves need joining.
struct Pair {
    __m512d u, v, w;
};

VELTRANE_AVX512 static inline Pair Next(const Pair& b, const Constants& c) {
    return {_mm512_add_pd(b.u, c.stepU), _mm512_add_pd(b.v, c.stepV), _mm512_add_pd(b.w, c.stepW)};
}

// Two steps on: the next eight pixels.
VELTRANE_AVX512 static inline Pair NextEight(const Pair& b, const Constants& c) {
    return Next(Next(b, c), c);
}

// Four chain values and the next step of them.
VELTRANE_AVX512 static inline __m512d WithNext(const double lanes[4], __m512d step) {
    const __m256d now = _mm256_loadu_pd(lanes);
    return _mm512_insertf64x4(_mm512_castpd256_pd512(now),
                              _mm256_add_pd(now, _mm512_castpd512_pd256(step)), 1);
}

// The pair at a span's first pixel.
VELTRANE_AVX512 static inline Pair FirstPair(const warp::Lanes4& lanes, const Constants& c) {
    return {WithNext(lanes.u, c.stepU), WithNext(lanes.v, c.stepV), WithNext(lanes.w, c.stepW)};
}

// Positions of eight pixels in 1/128 pixels, truncated, upper bound applied (the min
// returns the bound for a NaN, as FixedCoord does; the lower bound comes later).
VELTRANE_AVX512 static inline void Fixed8(const Pair& a, const Constants& c, __m256i& fu,
                                          __m256i& fv) {
    const __m512d rw = _mm512_div_pd(_mm512_set1_pd(1.0), a.w);
    fu = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_mul_pd(a.u, rw), c.uHigh));
    fv = _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_mul_pd(a.v, rw), c.vHigh));
}

// Sixteen footprints: byte offsets of their top-left pixels, the horizontal weight bytes
// (128 - fx, fx, 128 - fx, fx) and the vertical 16-bit weights (128 - fy, fy).
struct Footprint16 {
    __m512i offset, wx, wy;
    __m512i xi, yi; // top-left pixel's column and row
};

VELTRANE_AVX512 static inline Footprint16 Footprints16(const Pair& first, const Pair& second,
                                                       const Constants& c) {
    __m256i fu0, fv0, fu1, fv1;
    Fixed8(first, c, fu0, fv0);
    Fixed8(second, c, fu1, fv1);
    const __m512i fu =
        _mm512_max_epi32(_mm512_inserti64x4(_mm512_castsi256_si512(fu0), fu1, 1), c.fuLow);
    const __m512i fv =
        _mm512_max_epi32(_mm512_inserti64x4(_mm512_castsi256_si512(fv0), fv1, 1), c.fvLow);
    const __m512i xi = _mm512_min_epi32(_mm512_srai_epi32(fu, warp::kFracBits), c.xiMax);
    const __m512i yi = _mm512_min_epi32(_mm512_srai_epi32(fv, warp::kFracBits), c.yiMax);
    const __m512i fx = _mm512_sub_epi32(fu, _mm512_slli_epi32(xi, warp::kFracBits));
    const __m512i fy = _mm512_sub_epi32(fv, _mm512_slli_epi32(yi, warp::kFracBits));
    const __m512i one = _mm512_set1_epi32(warp::kFracOne);
    const __m512i wxPair = _mm512_or_si512(_mm512_sub_epi32(one, fx), _mm512_slli_epi32(fx, 8));
    Footprint16 f;
    f.offset = _mm512_add_epi32(_mm512_mullo_epi32(yi, c.srcStep), _mm512_slli_epi32(xi, 2));
    f.wx = _mm512_or_si512(wxPair, _mm512_slli_epi32(wxPair, 16));
    f.wy = _mm512_or_si512(_mm512_sub_epi32(one, fy), _mm512_slli_epi32(fy, 16));
    f.xi = xi;
    f.yi = yi;
    return f;
}

// The 16 bytes p00 p01 p10 p11 of one footprint.
VELTRANE_AVX512 static inline __m128i LoadFootprint(const unsigned char* top,
                                                    const unsigned char* bottom, unsigned offset) {
    const __m128d pair =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset)));
    return _mm_castpd_si128(_mm_loadh_pd(pair, reinterpret_cast<const double*>(bottom + offset)));
}

// Footprints Pick, Pick + 4, Pick + 8 and Pick + 12, one in each 128-bit lane.
template <int Pick>
VELTRANE_AVX512 static inline __m512i
LoadFour(const unsigned char* top, const unsigned char* bottom, const unsigned* offset) {
    __m512i pixels = _mm512_castsi128_si512(LoadFootprint(top, bottom, offset[Pick]));
    pixels = _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 4]), 1);
    pixels = _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 8]), 2);
    return _mm512_inserti32x4(pixels, LoadFootprint(top, bottom, offset[Pick + 12]), 3);
}

// The mapped warp's colour map in its affine form (ColourMap.h), and the alpha bytes it
// leaves alone.
struct MapVectors {
    __m512i multiplier, offset;
};

// Blue, green and red of the sixteen pixels (footprint bytes) := (v * multiplier + offset)
// >> 24, which FitColourMap checked against every table entry; alpha kept. The widening
// unpacks within each 128-bit lane, so the packs undo it in place.
VELTRANE_AVX512 static inline __m512i MapTexels(__m512i pixels, const MapVectors& m) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lo = _mm512_unpacklo_epi8(pixels, zero);
    const __m512i hi = _mm512_unpackhi_epi8(pixels, zero);
    __m512i q[4] = {_mm512_unpacklo_epi16(lo, zero), _mm512_unpackhi_epi16(lo, zero),
                    _mm512_unpacklo_epi16(hi, zero), _mm512_unpackhi_epi16(hi, zero)};
    for (__m512i& v : q) {
        v = _mm512_srli_epi32(_mm512_add_epi32(_mm512_mullo_epi32(v, m.multiplier), m.offset), 24);
    }
    const __m512i mapped =
        _mm512_packus_epi16(_mm512_packus_epi32(q[0], q[1]), _mm512_packus_epi32(q[2], q[3]));
    return _mm512_mask_blend_epi8(0x8888888888888888ull, mapped, pixels);
}

template <bool Mapped>
VELTRANE_AVX512 static inline __m512i MapAffine(__m512i pixels, const MapVectors& m) {
    return Mapped ? MapTexels(pixels, m) : pixels;
}

// Four footprints' bytes regrouped as (p00 p01 p10 p11) per channel and biased to signed
// bytes, the form Weigh takes.
VELTRANE_AVX512 static inline __m512i Regroup(__m512i pixels) {
    const __m512i regroup =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    return _mm512_xor_si512(_mm512_shuffle_epi8(pixels, regroup), _mm512_set1_epi8(char(0x80)));
}

// Blends footprints Pick, Pick + 4, Pick + 8 and Pick + 12 (grouped and biased as Regroup
// leaves them, one in each 128-bit lane); their weights are dword Pick of each lane of wx
// and wy. As in the AVX2 code: one multiply-add of weight bytes gives each row's sum and a
// second the vertical sum; adding the bias back with the rounding term gives the exact
// weighted sum.
template <int Pick>
VELTRANE_AVX512 static inline __m512i Weigh(__m512i grouped, const Footprint16& f) {
    const __m512i rows = _mm512_maddubs_epi16(
        _mm512_shuffle_epi32(f.wx, static_cast<_MM_PERM_ENUM>(Pick * 0x55)), grouped);
    const __m512i sum = _mm512_madd_epi16(
        rows, _mm512_shuffle_epi32(f.wy, static_cast<_MM_PERM_ENUM>(Pick * 0x55)));
    const __m512i unbias = _mm512_set1_epi32((1 << 21) + warp::kBlendRound);
    return _mm512_srli_epi32(_mm512_add_epi32(sum, unbias), warp::kBlendShift);
}

// Sixteen blended pixels, four per Weigh, packed so that lane L holds pixels 4L .. 4L + 3.
VELTRANE_AVX512 static inline __m512i Pack16(__m512i p0, __m512i p1, __m512i p2, __m512i p3) {
    return _mm512_packus_epi16(_mm512_packs_epi32(p0, p1), _mm512_packs_epi32(p2, p3));
}

// The footprints' byte offsets, for scalar addressing. Offsets are never negative:
// unsigned, they need no sign extension to address.
struct Offsets16 {
    alignas(64) unsigned at[16];
};

// The sixteen pixels of one step, each footprint loaded on its own.
template <bool Mapped>
VELTRANE_AVX512 static inline __m512i Warp16(const unsigned char* top, const unsigned char* bottom,
                                             const Footprint16& f, const MapVectors& map) {
    Offsets16 o;
    _mm512_store_si512(o.at, f.offset);
    return Pack16(Weigh<0>(Regroup(MapAffine<Mapped>(LoadFour<0>(top, bottom, o.at), map)), f),
                  Weigh<1>(Regroup(MapAffine<Mapped>(LoadFour<1>(top, bottom, o.at), map)), f),
                  Weigh<2>(Regroup(MapAffine<Mapped>(LoadFour<2>(top, bottom, o.at), map)), f),
                  Weigh<3>(Regroup(MapAffine<Mapped>(LoadFour<3>(top, bottom, o.at), map)), f));
}

template <bool Mapped>
VELTRANE_AVX512 void WarpRowAvx512(const WarpPlan& p, int y, int xBegin, int xEnd) {
    warp::Lanes4 lanes = warp::LanesAt(p, y, xBegin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    // A one-column source has no 8-byte pairs; very large sources need wider offsets.
    if (p.dxBytes == 0 || !p.offsetsFit32) {
        warp::WarpLanes(p, lanes, xBegin, xEnd, out);
        return;
    }
    const Constants c = MakeConstants(p);
    MapVectors map{};
    if (Mapped) {
        map = {_mm512_set1_epi32(int(p.map->multiplier)), _mm512_set1_epi32(int(p.map->offset))};
    }
    const unsigned char* top = p.src;
    const unsigned char* bottom = p.src + p.dyBytes;
    Pair pairs[2];
    pairs[0] = FirstPair(lanes, c);
    for (int x = xBegin; x <= xEnd; x += 16, out += 64) {
        pairs[1] = NextEight(pairs[0], c);
        const __m512i pixels =
            Warp16<Mapped>(top, bottom, Footprints16(pairs[0], pairs[1], c), map);
        const int left = xEnd - x + 1;
        if (left >= 16) {
            _mm512_storeu_si512(out, pixels);
        } else {
            _mm512_mask_storeu_epi32(out, static_cast<__mmask16>((1u << left) - 1), pixels);
        }
        pairs[0] = NextEight(pairs[1], c);
    }
    _mm256_zeroupper();
}

// With the byte-permute instructions (VBMI) two things get cheaper.
//
// Gathering. Where the sixteen footprints of a step share one row pair and lie within
// 32 columns, which is nearly every step of a span that runs along a source row on a face
// drawn at more than about half its picture's scale, the step loads that window (32
// pixels of each row, four loads) and picks every footprint's bytes out of it with byte
// permutes, instead of 32 loads of 8 bytes and their inserts. The bytes picked are the
// ones the loads would read, so the blend is unchanged. Other steps load footprint by
// footprint.
//
// Mapping. A 256-entry table fits four registers; two permutes look a byte up in either
// half and its top bit picks the half. That reads any table, affine or not, and in the
// window path maps each window byte once rather than each footprint byte.

// The colour map's table, 64 entries a register.
struct TableVectors {
    __m512i t0, t1, t2, t3;
};

VELTRANE_AVX512_VBMI static inline TableVectors LoadMapTable(const unsigned char* table) {
    return {_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
            _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
}

// Blue, green and red bytes of 4-byte pixels := table[byte]; alpha kept.
VELTRANE_AVX512_VBMI static inline __m512i LookUp(__m512i pixels, const TableVectors& m) {
    const __m512i low = _mm512_permutex2var_epi8(m.t0, pixels, m.t1);
    const __m512i high = _mm512_permutex2var_epi8(m.t2, pixels, m.t3);
    const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(pixels), low, high);
    return _mm512_mask_blend_epi8(0x8888888888888888ull, mapped, pixels);
}

template <bool Mapped>
VELTRANE_AVX512_VBMI static inline __m512i MapTable(__m512i pixels, const TableVectors& m) {
    return Mapped ? LookUp(pixels, m) : pixels;
}

// Where windows may lie: anywhere in the picture's rows (a window may read past the
// region's edges, never past the picture's); and the window's width in pixels.
struct Columns {
    int pictureLast; // the picture's last column
    int windowLast;  // the last column a window inside the picture starts at (or below 0)
};
constexpr int kWindowColumns = 32;

// Which of columns left .. left + 15 (left >= 0) exist in a picture whose last column is
// `last`; the masked-off ones are never read.
VELTRANE_AVX512_VBMI static inline __mmask16 ColumnMask(int left, int last) {
    const int count = last - left + 1;
    return count >= 16 ? __mmask16(0xFFFF) : count > 0 ? __mmask16((1u << count) - 1) : 0;
}

// The 32 pixels at `at` as two registers, looked up in the table when mapped and biased to
// signed bytes. Plain loads while the window lies inside the picture's row (masked loads
// cost more), masked ones at its right end.
struct WindowRow {
    __m512i low, high;
};

template <bool Mapped>
VELTRANE_AVX512_VBMI static inline WindowRow LoadWindowRow(const unsigned char* at, bool whole,
                                                           __mmask16 m0, __mmask16 m1,
                                                           const TableVectors& map) {
    WindowRow r;
    if (whole) {
        r.low = _mm512_loadu_si512(at), r.high = _mm512_loadu_si512(at + 64);
    } else {
        r.low = _mm512_maskz_loadu_epi32(m0, at), r.high = _mm512_maskz_loadu_epi32(m1, at + 64);
    }
    if (Mapped) {
        r.low = LookUp(r.low, map), r.high = LookUp(r.high, map);
    }
    const __m512i bias = _mm512_set1_epi8(char(0x80));
    r.low = _mm512_xor_si512(r.low, bias), r.high = _mm512_xor_si512(r.high, bias);
    return r;
}

VELTRANE_AVX512_VBMI static inline __m512i Permute(const WindowRow& r, __m512i index) {
    return _mm512_permutex2var_epi8(r.low, index, r.high);
}

// Each footprint's first byte index in the window, in every byte of its dword; and the
// byte pattern of the grouped form: channel c takes the top row's bytes c and 4 + c, then
// the bottom row's.
VELTRANE_AVX512_VBMI static inline __m512i FirstBytes(__m512i d) {
    return _mm512_mullo_epi32(_mm512_slli_epi32(d, 2), _mm512_set1_epi32(0x01010101));
}

template <int Pick> VELTRANE_AVX512_VBMI static inline __m512i IndexFour(__m512i first) {
    const __m512i channel =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 0, 4, 1, 5, 1, 5, 2, 6, 2, 6, 3, 7, 3, 7));
    return _mm512_add_epi8(_mm512_shuffle_epi32(first, static_cast<_MM_PERM_ENUM>(Pick * 0x55)),
                           channel);
}

// Bytes of the grouped form that come from a footprint's bottom row.
constexpr __mmask64 kBottomBytes = 0xCCCCCCCCCCCCCCCCull;

// The sixteen pixels of one step whose footprints all have their top row in window row
// r0 (and their bottom row in r1).
template <int Pick>
VELTRANE_AVX512_VBMI static inline __m512i OneRowFour(const WindowRow& r0, const WindowRow& r1,
                                                      __m512i first, const Footprint16& f) {
    const __m512i index = IndexFour<Pick>(first);
    return Weigh<Pick>(_mm512_mask_blend_epi8(kBottomBytes, Permute(r0, index), Permute(r1, index)),
                       f);
}

// The step through the window, when its footprints fit one: all in one row pair, within
// 32 columns. False otherwise.
template <bool Mapped>
VELTRANE_AVX512_VBMI static inline bool WindowStep(const WarpPlan& p, const Footprint16& f,
                                                   const Columns& cols, const TableVectors& map,
                                                   __m512i& pixels) {
    // Columns along a span move monotonically but for rounding in the four chains; one
    // column of slack below the ends' smaller column keeps such steps in the window.
    const int firstXi = _mm_cvtsi128_si32(_mm512_castsi512_si128(f.xi));
    const int lastXi = _mm_extract_epi32(_mm512_extracti32x4_epi32(f.xi, 3), 3);
    // The window moves left to stay within the picture's row where the picture is wide
    // enough: any of its columns may be read, used or not.
    int left = (firstXi < lastXi ? firstXi : lastXi) - 1;
    left = left < cols.windowLast ? left : cols.windowLast;
    left = left > 0 ? left : 0;
    const int firstYi = _mm_cvtsi128_si32(_mm512_castsi512_si128(f.yi));
    const int lastYi = _mm_extract_epi32(_mm512_extracti32x4_epi32(f.yi, 3), 3);
    const int row = firstYi < lastYi ? firstYi : lastYi;
    const __m512i d = _mm512_sub_epi32(f.xi, _mm512_set1_epi32(left));
    const __m512i dy = _mm512_sub_epi32(f.yi, _mm512_set1_epi32(row));
    // Unsigned: a column left of the window fails too. The footprint's right pixel is d + 1.
    const __mmask16 inColumns = _mm512_cmple_epu32_mask(d, _mm512_set1_epi32(kWindowColumns - 2));
    const __mmask16 sameRow = _mm512_cmpeq_epi32_mask(dy, _mm512_setzero_si512());
    if (inColumns != 0xFFFF || sameRow != 0xFFFF) {
        return false;
    }
    const unsigned char* at = p.src + row * p.srcStep + ptrdiff_t(left) * 4;
    const bool whole = left + kWindowColumns - 1 <= cols.pictureLast;
    const __mmask16 m0 = ColumnMask(left, cols.pictureLast);
    const __mmask16 m1 = ColumnMask(left + 16, cols.pictureLast);
    const WindowRow r0 = LoadWindowRow<Mapped>(at, whole, m0, m1, map);
    const WindowRow r1 = LoadWindowRow<Mapped>(at + p.dyBytes, whole, m0, m1, map);
    const __m512i first = FirstBytes(d);
    pixels = Pack16(OneRowFour<0>(r0, r1, first, f), OneRowFour<1>(r0, r1, first, f),
                    OneRowFour<2>(r0, r1, first, f), OneRowFour<3>(r0, r1, first, f));
    return true;
}

// One step: through a window when asked to try and the footprints fit one, else footprint
// by footprint.
template <bool Mapped>
VELTRANE_AVX512_VBMI static inline __m512i WarpStepVbmi(const WarpPlan& p, const Footprint16& f,
                                                        const Columns& cols,
                                                        const TableVectors& map, bool windows) {
    if (windows) {
        __m512i pixels;
        if (WindowStep<Mapped>(p, f, cols, map, pixels)) {
            return pixels;
        }
    }
    Offsets16 o;
    _mm512_store_si512(o.at, f.offset);
    const unsigned char* top = p.src;
    const unsigned char* bottom = p.src + p.dyBytes;
    return Pack16(Weigh<0>(Regroup(MapTable<Mapped>(LoadFour<0>(top, bottom, o.at), map)), f),
                  Weigh<1>(Regroup(MapTable<Mapped>(LoadFour<1>(top, bottom, o.at), map)), f),
                  Weigh<2>(Regroup(MapTable<Mapped>(LoadFour<2>(top, bottom, o.at), map)), f),
                  Weigh<3>(Regroup(MapTable<Mapped>(LoadFour<3>(top, bottom, o.at), map)), f));
}

// Whether a span's steps should try windows: its two ends sample the same source row (as
// the sampling rounds it, give or take the chains' last bits), and sixteen pixels move
// across fewer columns than a window holds. Then nearly every step fits one. A span that
// crosses rows of the source, or a face drawn at well under half its picture's scale,
// would miss windows about as often as not, or always, so it loads footprint by
// footprint. Either way the bytes are the same.
static inline bool SpanTriesWindows(const WarpPlan& p, int y, int xBegin, int xEnd) {
    const double yd = y;
    int columns[2], rows[2];
    for (int end = 0; end < 2; ++end) {
        const double xd = end == 0 ? xBegin : xEnd;
        const double w = p.inv[2][0] * xd + p.inv[2][1] * yd + p.inv[2][2];
        const double u = (p.inv[0][0] * xd + p.inv[0][1] * yd + p.inv[0][2]) / w;
        const double v = (p.inv[1][0] * xd + p.inv[1][1] * yd + p.inv[1][2]) / w;
        columns[end] = warp::FixedCoord(u, p.uLow, p.uHigh) >> warp::kFracBits;
        const int row = warp::FixedCoord(v, p.vLow, p.vHigh) >> warp::kFracBits;
        rows[end] = row < p.yiMax ? row : p.yiMax;
    }
    const int64_t reach =
        columns[1] > columns[0] ? columns[1] - columns[0] : columns[0] - columns[1];
    const int64_t pixels = int64_t(xEnd) - xBegin + 1;
    return rows[0] == rows[1] && reach * 16 <= pixels * (kWindowColumns - 4);
}

template <bool Mapped>
VELTRANE_AVX512_VBMI void WarpRowVbmi(const WarpPlan& p, int y, int xBegin, int xEnd) {
    warp::Lanes4 lanes = warp::LanesAt(p, y, xBegin);
    unsigned char* out = warp::DstPixel(p, xBegin, y);
    if (p.dxBytes == 0 || !p.offsetsFit32) {
        warp::WarpLanes(p, lanes, xBegin, xEnd, out);
        return;
    }
    const Constants c = MakeConstants(p);
    TableVectors map{};
    if (Mapped) {
        map = LoadMapTable(p.map->table);
    }
    const Columns cols{p.srcWidth - 1, p.srcWidth - kWindowColumns};
    const bool windows = SpanTriesWindows(p, y, xBegin, xEnd);
    Pair pairs[2];
    pairs[0] = FirstPair(lanes, c);
    for (int x = xBegin; x <= xEnd; x += 16, out += 64) {
        pairs[1] = NextEight(pairs[0], c);
        const __m512i pixels =
            WarpStepVbmi<Mapped>(p, Footprints16(pairs[0], pairs[1], c), cols, map, windows);
        const int left = xEnd - x + 1;
        if (left >= 16) {
            _mm512_storeu_si512(out, pixels);
        } else {
            _mm512_mask_storeu_epi32(out, static_cast<__mmask16>((1u << left) - 1), pixels);
        }
        pairs[0] = NextEight(pairs[1], c);
    }
    _mm256_zeroupper();
}

bool HasVbmi() {
    static const bool has = __builtin_cpu_supports("avx512vbmi");
    return has;
}

} // namespace

int ippiWarpPerspective_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                      IppiRect srcRoi, unsigned char* dst, int dstStep,
                                      IppiRect dstRoi, const double coeffs[3][3],
                                      int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         HasVbmi() ? WarpRowVbmi<false> : WarpRowAvx512<false>, nullptr,
                         SmoothClippedEdges_avx512);
}

int ippiWarpPerspective_8u_C4R_avx512bw(const unsigned char* src, IppiSize srcSize, int srcStep,
                                        IppiRect srcRoi, unsigned char* dst, int dstStep,
                                        IppiRect dstRoi, const double coeffs[3][3],
                                        int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         WarpRowAvx512<false>, nullptr, SmoothClippedEdges_avx512);
}

int ippiWarpPerspectiveMapped_8u_C4R_avx512(const unsigned char* src, IppiSize srcSize, int srcStep,
                                            IppiRect srcRoi, unsigned char* dst, int dstStep,
                                            IppiRect dstRoi, const double coeffs[3][3],
                                            int interpolation, const ColourMap& map) {
    // Without VBMI, a map without the affine form is read through its table by the
    // generic rows.
    const warp::WarpRowFn row = HasVbmi()    ? WarpRowVbmi<true>
                                : map.affine ? WarpRowAvx512<true>
                                             : warp::WarpRowGeneric;
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         row, &map, SmoothClippedEdges_avx512);
}

int ippiWarpPerspectiveMapped_8u_C4R_avx512bw(const unsigned char* src, IppiSize srcSize,
                                              int srcStep, IppiRect srcRoi, unsigned char* dst,
                                              int dstStep, IppiRect dstRoi,
                                              const double coeffs[3][3], int interpolation,
                                              const ColourMap& map) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         map.affine ? WarpRowAvx512<true> : warp::WarpRowGeneric, &map,
                         SmoothClippedEdges_avx512);
}

} // namespace veltrane::ipp
