// Edge smoothing after the perspective warp; see SmoothWarpEdges.h.
#include "imaging/kernels/SmoothWarpEdges.h"

#include "imaging/kernels/WholeNumbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrane::ipp {

namespace {

struct Box {
    double xmin, xmax, ymin, ymax;
};

// False when a vertex is not finite (then no box is meaningful).
bool BoundingBox(const double polygon[][2], int count, Box& box) {
    // The box starts from vertex 0 before that vertex is tested, but the loop tests vertex 0
    // again, so a non-finite first vertex still answers false.
    box = {polygon[0][0], polygon[0][0], polygon[0][1], polygon[0][1]};
    for (int k = 0; k < count; ++k) {
        const double x = polygon[k][0];
        const double y = polygon[k][1];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        box.xmin = x < box.xmin ? x : box.xmin;
        box.xmax = x > box.xmax ? x : box.xmax;
        box.ymin = y < box.ymin ? y : box.ymin;
        box.ymax = y > box.ymax ? y : box.ymax;
    }
    return true;
}

// One Sutherland-Hodgman pass against the bound `axis` (0 x, 1 y) = `bound`, keeping the
// side where sign * (coordinate - bound) >= 0. Answers the output count.
int ClipPass(const double in[][2], int n, double out[][2], int axis, double bound, double sign) {
    const int other = 1 - axis;
    int m = 0;
    // Vertices beyond kClipCapacity are dropped without notice, so m never exceeds the array.
    auto emit = [&](double a, double b) {
        if (m < kClipCapacity) {
            out[m][axis] = a;
            out[m][other] = b;
            ++m;
        }
    };
    // The other coordinate where segment p-q meets the bound. It is only called with p and q
    // strictly on opposite sides, so the divisor is never zero.
    auto crossing = [&](const double* p, const double* q) {
        return p[other] + (bound - p[axis]) * (q[other] - p[other]) / (q[axis] - p[axis]);
    };
    // Edge k runs from in[k - 1] to in[k % n], so the last one closes from vertex n - 1 back to
    // vertex 0. The output therefore starts at in[1], or at a crossing before it.
    for (int k = 1; k <= n; ++k) {
        const double* prev = in[k - 1];
        const double* cur = in[k % n];
        const double dPrev = sign * (prev[axis] - bound);
        const double dCur = sign * (cur[axis] - bound);
        if (dPrev >= 0.0 && dCur >= 0.0) {
            emit(cur[axis], cur[other]);
        } else if (dPrev > 0.0 && dCur < 0.0) {
            emit(bound, crossing(prev, cur));
        } else if (dPrev < 0.0 && dCur > 0.0) {
            emit(bound, crossing(prev, cur));
            emit(cur[axis], cur[other]);
        } else if (dCur == 0.0) {
            emit(cur[axis], cur[other]);
        }
    }
    return m;
}

// Stands in for a pass that has nothing to cut. This keeps the four passes alternating between the
// two arrays.
int CopyThrough(const double in[][2], int n, double out[][2]) {
    std::memcpy(out, in, sizeof(double[2]) * static_cast<size_t>(n));
    return n;
}

// j stays put after a removal, so a run of three equal vertices collapses to one. A count of 0 or
// 1 comes back unchanged.
int RemoveRepeats(double polygon[][2], int count) {
    int j = 1;
    while (j < count) {
        if (polygon[j][0] == polygon[j - 1][0] && polygon[j][1] == polygon[j - 1][1]) {
            std::memmove(polygon[j], polygon[j + 1],
                         sizeof(double[2]) * static_cast<size_t>(count - j - 1));
            --count;
        } else {
            ++j;
        }
    }
    return count;
}

// Element size and channel count of a layout code.
int ChannelCount(int arrangement) {
    // Arrangements 2, 4 and 5, and the unnamed codes 6 and 7, all count as four channels.
    if (arrangement == WarpLayoutOneChannel) {
        return 1;
    }
    return (arrangement == WarpLayoutThree || arrangement == WarpLayoutThreePlanes) ? 3 : 4;
}

int ElementSize(int layout) {
    // Layout 12 (four interleaved, type bits 8) gives 4 bytes. Type bits 16 give 2.
    const int type = layout & ~WarpLayoutArrangementMask;
    return type == WarpLayoutType8u ? 1 : (type == WarpLayoutType32f ? 4 : 2);
}

// floor(s + 0.5) within 0..limit; a NaN gives 0 (the negated test).
int RoundedLimited(double s, double limit) {
    // Examples: 3.4 becomes 3.9 and truncates to 3. 254.7 becomes 255.2 and is limited to 255.
    // -0.7 becomes -0.2, which fails the test and gives 0.
    s += 0.5;
    if (!(s > 0.0)) {
        return 0;
    }
    return static_cast<int>(s < limit ? s : limit);
}

// BlendEdgePixel for the warp's own layout, 8-bit blue, green, red and alpha, with the same
// arithmetic per byte and none of the layout decisions. With SSE2 (every x86-64 processor)
// two bytes share each double operation: the products, the sum and the added half round
// as the scalar ones do, max with 0 (which takes 0 for a NaN) and min with 255 are the
// limits of RoundedLimited, and the conversion truncates like the cast.
inline void BlendPixel8u4(unsigned char* p, const unsigned char* q, double w1, double w2) {
#if defined(__SSE2__)
    int32_t pBits, qBits;
    std::memcpy(&pBits, p, 4);
    std::memcpy(&qBits, q, 4);
    const __m128i zero = _mm_setzero_si128();
    // Each byte is widened to 32 bits, because _mm_cvtepi32_pd converts only the two low lanes.
    const __m128i pInts = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(pBits), zero),
                                             zero); // four 32-bit lanes
    const __m128i qInts =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(qBits), zero), zero);
    const __m128d weight1 = _mm_set1_pd(w1), weight2 = _mm_set1_pd(w2);
    const __m128d half = _mm_set1_pd(0.5), top = _mm_set1_pd(255.0), none = _mm_setzero_pd();
    const auto blend = [&](__m128i pPair, __m128i qPair) {
        const __m128d s = _mm_add_pd(_mm_add_pd(_mm_mul_pd(weight1, _mm_cvtepi32_pd(pPair)),
                                                _mm_mul_pd(weight2, _mm_cvtepi32_pd(qPair))),
                                     half);
        return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(s, none), top));
    };
    const __m128i low = blend(pInts, qInts); // bytes 0 and 1 in lanes 0 and 1
    // Shifting by 8 bytes brings bytes 2 and 3 into lanes 0 and 1.
    const __m128i high = blend(_mm_srli_si128(pInts, 8), _mm_srli_si128(qInts, 8));
    // The results already lie within 0..255, so the saturating packs only narrow them. They do not
    // change a value.
    const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), zero);
    const int32_t bits = _mm_cvtsi128_si32(_mm_packus_epi16(words, zero));
    std::memcpy(p, &bits, 4);
#else
    for (int c = 0; c < 4; ++c) {
        p[c] = static_cast<unsigned char>(RoundedLimited(w1 * p[c] + w2 * q[c], 255.0));
    }
#endif
}

void BlendElement(unsigned char* p, const unsigned char* q, int elementSize, double w1, double w2) {
    // Each branch goes through memcpy, so 16-bit and float elements are read and written without
    // an aligned access.
    if (elementSize == 1) {
        *p = static_cast<unsigned char>(RoundedLimited(w1 * *p + w2 * *q, 255.0));
    } else if (elementSize == 2) {
        uint16_t a, b;
        std::memcpy(&a, p, 2);
        std::memcpy(&b, q, 2);
        const uint16_t r = static_cast<uint16_t>(RoundedLimited(w1 * a + w2 * b, 65535.0));
        std::memcpy(p, &r, 2);
    } else {
        float a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, q, 4);
        const float r = static_cast<float>(w1 * a + w2 * b);
        std::memcpy(p, &r, 4);
    }
}

// The offset is formed in ptrdiff_t, so y * step does not wrap in int on large images.
ptrdiff_t Offset(int x, int y, int step, int pixelBytes) {
    return static_cast<ptrdiff_t>(y) * step + static_cast<ptrdiff_t>(x) * pixelBytes;
}

struct EdgeContext {
    void* destination;
    int step, layout;
    int x0, y0, x1, y1;
    bool clockwise;
};

// The separate tests against 0 keep a rectangle that reaches negative coordinates from ever
// touching a pixel left of or above the image.
bool InRect(const EdgeContext& c, int x, int y) {
    return x >= 0 && y >= 0 && x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
}

// Blends outside pixel P with inside pixel Q for a crossing at B between them, B not a
// whole number; p and q are the two candidates along the walk axis (floor and ceil of B).
inline void BlendCrossing(const EdgeContext& c, double b, int px, int py, int qx, int qy,
                          double pPos, double qPos) {
    if (!InRect(c, px, py) || !InRect(c, qx, qy)) {
        return;
    }
    // P and Q are one apart, so w1 + w2 = 1. Example: B = 3.3, P = 4, Q = 3 give w1 = 0.7 and w2 =
    // 0.3.
    const double w1 = std::fabs(b - pPos);
    const double w2 = std::fabs(b - qPos);
    // The warp's own layout skips the layout decoding in BlendEdgePixel. The arithmetic per byte
    // stays the same.
    if (c.layout == WarpLayout8u4) {
        unsigned char* base = static_cast<unsigned char*>(c.destination);
        BlendPixel8u4(base + Offset(px, py, c.step, 4), base + Offset(qx, qy, c.step, 4), w1, w2);
        return;
    }
    BlendEdgePixel(c.destination, c.step, c.layout, px, py, qx, qy, w1, w2);
}

// One blend per row for a steep edge (|dx| < |dy|) from a to e.
void SmoothSteepEdge(const EdgeContext& c, const double* a, const double* e, double dx, double dy) {
    const double lo = CeilWhole(a[1] < e[1] ? a[1] : e[1]);
    const double hi = FloorWhole(a[1] < e[1] ? e[1] : a[1]);
    // In y-down coordinates, a clockwise quad's downward edge (dy > 0) has its outside to the
    // right. The larger x, the ceiling, is then P.
    const bool ceilOutside = (dy > 0.0) == c.clockwise;
    for (double j = lo; j <= hi; j += 1.0) {
        // Example: a = (0, 0), e = (3, 10), row 4 gives B = 12 / 10 = 1.2. With the ceiling
        // outside, P = (2, 4) and Q = (1, 4).
        const double b = a[0] + (j - a[1]) * dx / dy;
        const double fl = FloorWhole(b);
        if (b == fl) {
            continue; // through a pixel centre: nothing to blend
        }
        const double ce = fl + 1.0; // b is not whole, so below 2^52: exact
        const double px = ceilOutside ? ce : fl;
        const double qx = ceilOutside ? fl : ce;
        BlendCrossing(c, b, int(px), int(j), int(qx), int(j), px, qx);
    }
}

// One blend per column for a shallow edge (|dx| >= |dy|) from a to e.
void SmoothShallowEdge(const EdgeContext& c, const double* a, const double* e, double dx,
                       double dy) {
    const double lo = CeilWhole(a[0] < e[0] ? a[0] : e[0]);
    const double hi = FloorWhole(a[0] < e[0] ? e[0] : a[0]);
    // A clockwise quad's edge running right (dx > 0) has its outside above it, at the smaller y,
    // the floor.
    const bool floorOutside = (dx > 0.0) == c.clockwise;
    for (double col = lo; col <= hi; col += 1.0) {
        const double b = a[1] + (col - a[0]) * dy / dx;
        const double fl = FloorWhole(b);
        if (b == fl) {
            continue;
        }
        const double ce = fl + 1.0;
        const double py = floorOutside ? fl : ce;
        const double qy = floorOutside ? ce : fl;
        BlendCrossing(c, b, int(col), int(py), int(col), int(qy), py, qy);
    }
}

} // namespace

int ClipPolygonToRect(double polygon[][2], double scratch[][2], int count, int x0, int y0, int x1,
                      int y1) {
    // Returns before BoundingBox reads polygon[0], which an empty polygon does not have.
    if (count < 1) {
        return 0;
    }
    Box box;
    if (!BoundingBox(polygon, count, box) || box.ymax < y0 || box.ymin > y1 || box.xmax < x0 ||
        box.xmin > x1) {
        return 0;
    }
    // This early answer skips RemoveRepeats, so repeated input vertices stay.
    if (box.xmin >= x0 && box.xmax <= x1 && box.ymin >= y0 && box.ymax <= y1) {
        return count;
    }
    int n = count;
    // The passes alternate polygon to scratch to polygon, four times, so the result always ends in
    // polygon. Every pass tests the original box. Clipping only shrinks the polygon, so a bound
    // that box does not cross needs no cut.
    n = box.ymin < y0 ? ClipPass(polygon, n, scratch, 1, y0, 1.0)
                      : CopyThrough(polygon, n, scratch);
    // Once a pass leaves no vertex, the later passes are skipped and 0 is the answer.
    if (n > 0) {
        n = box.ymax > y1 ? ClipPass(scratch, n, polygon, 1, y1, -1.0)
                          : CopyThrough(scratch, n, polygon);
    }
    if (n > 0) {
        n = box.xmin < x0 ? ClipPass(polygon, n, scratch, 0, x0, 1.0)
                          : CopyThrough(polygon, n, scratch);
    }
    if (n > 0) {
        n = box.xmax > x1 ? ClipPass(scratch, n, polygon, 0, x1, -1.0)
                          : CopyThrough(scratch, n, polygon);
    }
    return RemoveRepeats(polygon, n);
}

void BlendEdgePixel(void* destination, int step, int layout, int px, int py, int qx, int qy,
                    double w1, double w2) {
    // Example: layout 12 is four interleaved floats, so a pixel spans 16 bytes. In the planar
    // layouts each plane uses the same step.
    const int arrangement = layout & WarpLayoutArrangementMask;
    const int channels = ChannelCount(arrangement);
    const int elementSize = ElementSize(layout);
    const bool planar = arrangement == WarpLayoutThreePlanes || arrangement == WarpLayoutFourPlanes;
    if (planar) {
        unsigned char* const* planes = static_cast<unsigned char* const*>(destination);
        for (int c = 0; c < channels; ++c) {
            BlendElement(planes[c] + Offset(px, py, step, elementSize),
                         planes[c] + Offset(qx, qy, step, elementSize), elementSize, w1, w2);
        }
        return;
    }
    unsigned char* base = static_cast<unsigned char*>(destination);
    unsigned char* p = base + Offset(px, py, step, channels * elementSize);
    const unsigned char* q = base + Offset(qx, qy, step, channels * elementSize);
    for (int c = 0; c < channels; ++c) {
        BlendElement(p + c * elementSize, q + c * elementSize, elementSize, w1, w2);
    }
}

// The cross product of edge q2 to q3 with edge q3 to q0. For (0,0), (10,0), (10,10), (0,10) it is
// (-10) * (-10) - 0 * 0 = 100, so the answer is true.
bool QuadIsClockwise(const double q[4][2]) {
    return (q[3][0] - q[2][0]) * (q[0][1] - q[3][1]) - (q[3][1] - q[2][1]) * (q[0][0] - q[3][0]) >
           0.0;
}

void SmoothWarpEdges(void* destination, int step, int layout, const double quad[4][2], int x0,
                     int y0, int x1, int y1, bool clockwise) {
    if (destination == nullptr || quad == nullptr) {
        return;
    }
    double polygon[kClipCapacity][2];
    double scratch[kClipCapacity][2];
    // The quad is copied because clipping rewrites its array in place and quad is const.
    std::memcpy(polygon, quad, sizeof(double[4][2]));
    const int count = ClipPolygonToRect(polygon, scratch, 4, x0, y0, x1, y1);
    SmoothClippedEdges(destination, step, layout, polygon, count, x0, y0, x1, y1, clockwise);
}

void SmoothClippedEdges(void* destination, int step, int layout, const double polygon[][2],
                        int count, int x0, int y0, int x1, int y1, bool clockwise) {
    if (destination == nullptr || count < 3) {
        return;
    }
    const EdgeContext context{destination, step, layout, x0, y0, x1, y1, clockwise};
    for (int i = 0; i < count; ++i) {
        const double* a = polygon[i];
        // The pair (count - 1, 0) closes the polygon, so every side is walked once.
        const double* b = polygon[(i + 1) % count];
        const double dx = b[0] - a[0];
        const double dy = b[1] - a[1];
        // This also skips a zero-length edge between two equal vertices. Each walk divides only by
        // the larger of |dx| and |dy|, so neither divides by zero.
        if (dx == 0.0 || dy == 0.0) {
            continue;
        }
        if (std::fabs(dx) < std::fabs(dy)) {
            SmoothSteepEdge(context, a, b, dx, dy);
        } else {
            SmoothShallowEdge(context, a, b, dx, dy);
        }
    }
}

} // namespace veltrane::ipp
