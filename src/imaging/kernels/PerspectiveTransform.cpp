// Our own implementation of the perspective transform: the classic square-to-quad
// projective map, composed with the scaling of the source rectangle onto the unit square.
#include "imaging/kernels/PerspectiveTransform.h"

#include "imaging/kernels/IppStatus.h"

#include <cmath>

namespace veltrane::ipp {

namespace {

bool CornersUsable(const double quad[4][2]) {
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 2; ++a) {
            // The negated test also refuses NaN.
            if (!(std::fabs(quad[k][a]) <= kMaxWarpCoordinate)) {
                return false;
            }
        }
    }
    return true;
}

// Strictly convex: the turn at every corner is non-zero and all four turn the same way.
// With corners below 2^40 every cross product is exact to far below its own size and
// finite, so a sign test is sound; collinear integer corners give exactly 0.
bool StrictlyConvex(const double q[4][2]) {
    int positive = 0;
    int negative = 0;
    for (int k = 0; k < 4; ++k) {
        const double* a = q[k];
        const double* b = q[(k + 1) % 4];
        const double* c = q[(k + 2) % 4];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        positive += cross > 0.0;
        negative += cross < 0.0;
    }
    return positive == 4 || negative == 4;
}

// Maps the unit square's corners (0,0), (1,0), (1,1), (0,1) onto q[0..3]:
// X = (h00 s + h01 t + h02) / (h20 s + h21 t + 1), Y likewise with row 1.
// An affine quad (a parallelogram) gets an exact affine map.
void SquareToQuad(const double q[4][2], double h[3][3]) {
    const double sx = q[0][0] - q[1][0] + q[2][0] - q[3][0];
    const double sy = q[0][1] - q[1][1] + q[2][1] - q[3][1];
    double g = 0.0;
    double k = 0.0;
    if (sx != 0.0 || sy != 0.0) {
        const double dx1 = q[1][0] - q[2][0];
        const double dx2 = q[3][0] - q[2][0];
        const double dy1 = q[1][1] - q[2][1];
        const double dy2 = q[3][1] - q[2][1];
        // The turn at corner 2: never 0 for a strictly convex quad.
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / den;
        k = (dx1 * sy - sx * dy1) / den;
    }
    h[0][0] = q[1][0] - q[0][0] + g * q[1][0];
    h[0][1] = q[3][0] - q[0][0] + k * q[3][0];
    h[0][2] = q[0][0];
    h[1][0] = q[1][1] - q[0][1] + g * q[1][1];
    h[1][1] = q[3][1] - q[0][1] + k * q[3][1];
    h[1][2] = q[0][1];
    h[2][0] = g;
    h[2][1] = k;
    h[2][2] = 1.0;
}

// c := h composed with (u, v) -> ((u - x) / sw, (v - y) / sh). Dividing (rather than
// multiplying by reciprocals) keeps whole-number maps exact, so an identity quad gives
// exactly the identity.
void ComposeWithRect(const double h[3][3], double x, double y, double sw, double sh,
                     double c[3][3]) {
    for (int r = 0; r < 3; ++r) {
        c[r][0] = h[r][0] / sw;
        c[r][1] = h[r][1] / sh;
        c[r][2] = h[r][2] - c[r][0] * x - c[r][1] * y;
    }
}

// The denominator must be positive at the four corners (hence over the whole rectangle,
// since it is linear there); convexity guarantees it, this guards against rounding.
bool DenominatorPositive(const double c[3][3], double x0, double y0, double x1, double y1) {
    const double xs[4] = {x0, x1, x1, x0};
    const double ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k) {
        if (!(c[2][0] * xs[k] + c[2][1] * ys[k] + c[2][2] > 0.0)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CoefficientsAreFinite(const double c[3][3]) {
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(c[r][k])) {
                return false;
            }
        }
    }
    return true;
}

int ippiGetPerspectiveTransform(IppiRect srcRoi, const double quad[4][2], double coeffs[3][3]) {
    if (quad == nullptr || coeffs == nullptr) {
        return ippStsNullPtrErr;
    }
    if (srcRoi.width < 1 || srcRoi.height < 1) {
        return ippStsSizeErr;
    }
    if (srcRoi.width < 2 || srcRoi.height < 2) {
        return ippStsRectErr;
    }
    if (!CornersUsable(quad) || !StrictlyConvex(quad)) {
        return ippStsQuadErr;
    }
    double h[3][3];
    SquareToQuad(quad, h);
    const double x0 = srcRoi.x;
    const double y0 = srcRoi.y;
    const double sw = double(srcRoi.width) - 1.0;
    const double sh = double(srcRoi.height) - 1.0;
    double c[3][3];
    ComposeWithRect(h, x0, y0, sw, sh, c);
    if (!CoefficientsAreFinite(c) || !DenominatorPositive(c, x0, y0, x0 + sw, y0 + sh)) {
        return ippStsCoeffErr;
    }
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            coeffs[r][k] = c[r][k];
        }
    }
    return ippStsNoErr;
}

} // namespace veltrane::ipp
