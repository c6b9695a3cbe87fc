// The perspective warp: argument checks, the plan shared by all variants, the walk over
// the covered rows, and the generic row code. See WarpPerspective.h for the rules.
#include "imaging/kernels/WarpPerspective.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/WarpPerspectiveInternal.h"
#include "imaging/kernels/WholeNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace veltrane::ipp {

namespace warp {

namespace {

// Keeps u * 128 (and the footprint arithmetic) well inside an int.
constexpr int kMaxSourceSide = 1 << 23;

int CheckArguments(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                   const unsigned char* dst, int dstStep, IppiRect dstRoi,
                   const double coeffs[3][3], int interpolation) {
    if (src == nullptr || dst == nullptr || coeffs == nullptr) {
        return ippStsNullPtrErr;
    }
    if (srcSize.width < 1 || srcSize.height < 1 || srcRoi.width < 1 || srcRoi.height < 1 ||
        dstRoi.width < 1 || dstRoi.height < 1) {
        return ippStsSizeErr;
    }
    if (srcSize.width > kMaxSourceSide || srcSize.height > kMaxSourceSide) {
        return ippStsSizeErr;
    }
    const int64_t dstRight = int64_t(dstRoi.x) + dstRoi.width;
    const int64_t dstBottom = int64_t(dstRoi.y) + dstRoi.height;
    if (dstRoi.x < 0 || dstRoi.y < 0 || dstRight > INT_MAX || dstBottom > INT_MAX) {
        return ippStsRectErr;
    }
    if (int64_t(srcStep) < int64_t(srcSize.width) * 4 || int64_t(dstStep) < dstRight * 4) {
        return ippStsStepErr;
    }
    if ((interpolation & ~WarpSmoothEdge) != WarpLinear) {
        return ippStsInterpolationErr;
    }
    return ippStsNoErr;
}

// The source region: srcRoi within the image, inclusive bounds. False when they miss.
bool SourceRegion(IppiSize size, IppiRect roi, int& x0, int& y0, int& x1, int& y1) {
    const int64_t left = roi.x > 0 ? roi.x : 0;
    const int64_t top = roi.y > 0 ? roi.y : 0;
    const int64_t right = std::min<int64_t>(int64_t(roi.x) + roi.width, size.width) - 1;
    const int64_t bottom = std::min<int64_t>(int64_t(roi.y) + roi.height, size.height) - 1;
    if (left > right || top > bottom) {
        return false;
    }
    x0 = int(left), y0 = int(top), x1 = int(right), y1 = int(bottom);
    return true;
}

// inv := adjugate of c scaled by a power of two (exact) to a largest entry in [0.5, 1).
// The scale keeps the arithmetic away from overflow; the map is homogeneous, so neither
// the scale nor the determinant's sign changes the sampled positions.
bool InverseMap(const double c[3][3], double inv[3][3]) {
    inv[0][0] = c[1][1] * c[2][2] - c[1][2] * c[2][1];
    inv[0][1] = c[0][2] * c[2][1] - c[0][1] * c[2][2];
    inv[0][2] = c[0][1] * c[1][2] - c[0][2] * c[1][1];
    inv[1][0] = c[1][2] * c[2][0] - c[1][0] * c[2][2];
    inv[1][1] = c[0][0] * c[2][2] - c[0][2] * c[2][0];
    inv[1][2] = c[0][2] * c[1][0] - c[0][0] * c[1][2];
    inv[2][0] = c[1][0] * c[2][1] - c[1][1] * c[2][0];
    inv[2][1] = c[0][1] * c[2][0] - c[0][0] * c[2][1];
    inv[2][2] = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    const double det = c[0][0] * inv[0][0] + c[0][1] * inv[1][0] + c[0][2] * inv[2][0];
    if (!CoefficientsAreFinite(inv) || !std::isfinite(det) || det == 0.0) {
        return false;
    }
    double largest = 0.0;
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            largest = std::fmax(largest, std::fabs(inv[r][k]));
        }
    }
    int exponent = 0;
    std::frexp(largest, &exponent);
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            inv[r][k] = std::ldexp(inv[r][k], -exponent);
        }
    }
    return true;
}

// Rounding in the coefficients leaves whole-number corners a few ulps off; taking them
// back to the whole number keeps edges on pixel centres where the caller put them.
double SnapNearWhole(double v) {
    const double whole = std::nearbyint(v);
    const double tolerance = 1e-6 + std::fabs(v) * 1e-12;
    return std::fabs(v - whole) <= tolerance ? whole : v;
}

// quad := images of the region's corner pixels. False when the denominator is zero or
// changes sign among them, or a corner is not finite or too far out.
bool MapCorners(const double c[3][3], int x0, int y0, int x1, int y1, double quad[4][2]) {
    const double us[4] = {double(x0), double(x1), double(x1), double(x0)};
    const double vs[4] = {double(y0), double(y0), double(y1), double(y1)};
    int positive = 0;
    int negative = 0;
    for (int k = 0; k < 4; ++k) {
        const double w = c[2][0] * us[k] + c[2][1] * vs[k] + c[2][2];
        positive += w > 0.0;
        negative += w < 0.0;
        for (int a = 0; a < 2; ++a) {
            const double p = (c[a][0] * us[k] + c[a][1] * vs[k] + c[a][2]) / w;
            if (!(std::fabs(p) <= kMaxWarpCoordinate)) {
                return false;
            }
            quad[k][a] = SnapNearWhole(p);
        }
    }
    return positive == 4 || negative == 4;
}

// Positions are handled in 1/128 pixels plus one half from here on: rows 0 and 1 of the
// inverse are scaled by 128 (exact) and offset by half of row 2, so that truncating U / W
// rounds to the nearest 1/128 pixel.
void ScaleInverse(WarpPlan& plan) {
    for (int k = 0; k < 3; ++k) {
        plan.inv[0][k] = plan.inv[0][k] * kFracScale + plan.inv[2][k] * 0.5;
        plan.inv[1][k] = plan.inv[1][k] * kFracScale + plan.inv[2][k] * 0.5;
    }
    for (int k = 0; k < 3; ++k) {
        plan.step[k] = plan.inv[k][0] * 4.0;
    }
}

void SetSource(WarpPlan& plan, const unsigned char* src, int srcStep, int x0, int y0, int x1,
               int y1) {
    plan.src = src;
    plan.srcStep = srcStep;
    plan.uLow = x0 * kFracScale + 0.5, plan.uHigh = x1 * kFracScale + 0.5;
    plan.vLow = y0 * kFracScale + 0.5, plan.vHigh = y1 * kFracScale + 0.5;
    plan.fuLow = x0 * kFracOne, plan.fvLow = y0 * kFracOne;
    plan.xiMax = x1 > x0 ? x1 - 1 : x0;
    plan.yiMax = y1 > y0 ? y1 - 1 : y0;
    plan.dxBytes = x1 > x0 ? 4 : 0;
    plan.dyBytes = y1 > y0 ? srcStep : 0;
    const int64_t farthest =
        int64_t(plan.yiMax) * srcStep + plan.dyBytes + int64_t(plan.xiMax) * 4 + plan.dxBytes + 4;
    plan.offsetsFit32 = farthest <= INT32_MAX;
}

int Plan(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
         unsigned char* dst, int dstStep, IppiRect dstRoi, const double coeffs[3][3],
         WarpPlan& plan) {
    int x0, y0, x1, y1;
    if (!SourceRegion(srcSize, srcRoi, x0, y0, x1, y1)) {
        return ippStsWrongIntersectRoi;
    }
    if (!CoefficientsAreFinite(coeffs) || !InverseMap(coeffs, plan.inv) ||
        !MapCorners(coeffs, x0, y0, x1, y1, plan.quad)) {
        return ippStsCoeffErr;
    }
    ScaleInverse(plan);
    SetSource(plan, src, srcStep, x0, y0, x1, y1);
    plan.srcWidth = srcSize.width;
    plan.dst = dst;
    plan.dstStep = dstStep;
    plan.roiX0 = dstRoi.x;
    plan.roiY0 = dstRoi.y;
    plan.roiX1 = dstRoi.x + dstRoi.width - 1;
    plan.roiY1 = dstRoi.y + dstRoi.height - 1;
    double scratch[kClipCapacity][2];
    std::memcpy(plan.polygon, plan.quad, sizeof(plan.quad));
    plan.count =
        ClipPolygonToRect(plan.polygon, scratch, 4, plan.roiX0, plan.roiY0, plan.roiX1, plan.roiY1);
    return ippStsNoErr;
}

// One edge of the clipped polygon, ready for row crossings.
struct Edge {
    double ax, ay, bx;
    double yLow, yHigh;
    double dx, dy;
    bool horizontal;
};

int BuildEdges(const WarpPlan& plan, Edge edges[kClipCapacity]) {
    for (int i = 0; i < plan.count; ++i) {
        const double* a = plan.polygon[i];
        const double* b = plan.polygon[(i + 1) % plan.count];
        Edge& e = edges[i];
        e.ax = a[0], e.ay = a[1], e.bx = b[0];
        e.yLow = MinKeep(a[1], b[1]);
        e.yHigh = MaxKeep(a[1], b[1]);
        e.horizontal = a[1] == b[1];
        e.dx = b[0] - a[0];
        e.dy = b[1] - a[1];
    }
    return plan.count;
}

// The inside span of row y, clamped to the destination region. False when empty.
bool RowSpan(const WarpPlan& plan, const Edge* edges, int count, int y, int& xBegin, int& xEnd) {
    const double yd = y;
    double lo = INFINITY;
    double hi = -INFINITY;
    for (int i = 0; i < count; ++i) {
        const Edge& e = edges[i];
        if (yd < e.yLow || yd > e.yHigh) {
            continue;
        }
        if (e.horizontal) {
            lo = MinKeep(lo, MinKeep(e.ax, e.bx));
            hi = MaxKeep(hi, MaxKeep(e.ax, e.bx));
        } else {
            const double b = e.ax + (yd - e.ay) * e.dx / e.dy;
            lo = MinKeep(lo, b);
            hi = MaxKeep(hi, b);
        }
    }
    const double first = MaxKeep(double(plan.roiX0), CeilWhole(lo));
    const double last = MinKeep(double(plan.roiX1), FloorWhole(hi));
    if (!(first <= last)) {
        return false;
    }
    xBegin = int(first);
    xEnd = int(last);
    return true;
}

void DrawRows(const WarpPlan& plan, WarpRowFn row) {
    Edge edges[kClipCapacity];
    const int count = BuildEdges(plan, edges);
    double top = INFINITY;
    double bottom = -INFINITY;
    for (int i = 0; i < count; ++i) {
        top = MinKeep(top, plan.polygon[i][1]);
        bottom = MaxKeep(bottom, plan.polygon[i][1]);
    }
    const double firstRow = MaxKeep(double(plan.roiY0), CeilWhole(top));
    const double lastRow = MinKeep(double(plan.roiY1), FloorWhole(bottom));
    if (!(firstRow <= lastRow)) {
        return;
    }
    for (int y = int(firstRow); y <= int(lastRow); ++y) {
        int xBegin, xEnd;
        if (RowSpan(plan, edges, count, y, xBegin, xEnd)) {
            row(plan, y, xBegin, xEnd);
        }
    }
}

} // namespace

int RunWarp(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
            unsigned char* dst, int dstStep, IppiRect dstRoi, const double coeffs[3][3],
            int interpolation, WarpRowFn row, const ColourMap* map, SmoothEdgesFn smooth) {
    int status =
        CheckArguments(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation);
    if (status != ippStsNoErr) {
        return status;
    }
    WarpPlan plan;
    plan.map = map;
    status = Plan(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, plan);
    if (status != ippStsNoErr || plan.count == 0) {
        return status;
    }
    DrawRows(plan, row);
    if ((interpolation & WarpSmoothEdge) != 0) {
        // The rows were chosen from the quad clipped to the same rectangle.
        smooth(dst, dstStep, WarpLayout8u4, plan.polygon, plan.count, plan.roiX0, plan.roiY0,
               plan.roiX1, plan.roiY1, QuadIsClockwise(plan.quad));
    }
    return ippStsNoErr;
}

void WarpRowGeneric(const WarpPlan& plan, int y, int xBegin, int xEnd) {
    Lanes4 lanes = LanesAt(plan, y, xBegin);
    WarpLanes(plan, lanes, xBegin, xEnd, DstPixel(plan, xBegin, y));
}

} // namespace warp

int ippiWarpPerspective_8u_C4R_generic(const unsigned char* src, IppiSize srcSize, int srcStep,
                                       IppiRect srcRoi, unsigned char* dst, int dstStep,
                                       IppiRect dstRoi, const double coeffs[3][3],
                                       int interpolation) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         warp::WarpRowGeneric);
}

int ippiWarpPerspectiveMapped_8u_C4R_generic(const unsigned char* src, IppiSize srcSize,
                                             int srcStep, IppiRect srcRoi, unsigned char* dst,
                                             int dstStep, IppiRect dstRoi,
                                             const double coeffs[3][3], int interpolation,
                                             const ColourMap& map) {
    return warp::RunWarp(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs, interpolation,
                         warp::WarpRowGeneric, &map);
}

} // namespace veltrane::ipp
