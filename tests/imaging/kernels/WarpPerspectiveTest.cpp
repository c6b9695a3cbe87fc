/*
 * Tests the generic four-channel 8-bit perspective warp: exact copies under an identity quad, the
 * rounding of bilinear samples, which destination pixels are written, agreement with a
 * double-precision inverse map, the smooth-edge pass, clipping of huge quads, and the refusal of
 * bad arguments. Most tests turn a destination quad into coefficients through WarpOnto, then
 * compare the bytes of a Picture prefilled with a sentinel or random bytes, so any stray write
 * shows. The bad-input table spoils one field of a valid Call per case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/SmoothWarpEdges.h"
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpTestImage.h"

namespace veltrane::ipp {
namespace {

using test::InsideOrOn;
using test::Picture;

// Draws and then runs the edge smoothing; the smooth bit without WarpLinear is refused, as the
// bad-input table checks.
constexpr int kLinearSmooth = WarpLinear | WarpSmoothEdge;

// Warps all of `src` onto the quad of `dst` with the generic code.
int WarpOnto(const Picture& src, Picture& dst, const double quad[4][2], int mode = WarpLinear,
             IppiRect dstRoi = {0, 0, 0, 0}) {
    // The coefficients map the whole source rectangle onto the quad; a failing transform status is
    // passed back before any warp is tried.
    double coeffs[3][3];
    const int status = ippiGetPerspectiveTransform({0, 0, src.width, src.height}, quad, coeffs);
    if (status != ippStsNoErr) {
        return status;
    }
    // A zero width, the default, stands for the whole destination, so this helper cannot pass an
    // empty destination region through.
    if (dstRoi.width == 0) {
        dstRoi = {0, 0, dst.width, dst.height};
    }
    return ippiWarpPerspective_8u_C4R_generic(src.data(), {src.width, src.height}, src.step,
                                              {0, 0, src.width, src.height}, dst.data(), dst.step,
                                              dstRoi, coeffs, mode);
}

// Corners at the first and last pixel centres make the map the identity, so every sample lands on
// a texel and the smoothing must leave every byte unchanged; the padded rows check that the steps
// are honoured.
TEST(WarpPerspectiveTest, IdentityQuadCopiesTheSourceExactly) {
    std::mt19937 rng(7);
    for (int w : {2, 5, 33}) {
        for (int h : {2, 3, 17}) {
            Picture src(w, h, 12);
            src.FillRandom(rng);
            Picture dst(w, h, 8, 0xEE);
            const double quad[4][2] = {
                {0, 0}, {double(w - 1), 0}, {double(w - 1), double(h - 1)}, {0, double(h - 1)}};
            ASSERT_EQ(WarpOnto(src, dst, quad, kLinearSmooth), ippStsNoErr);
            for (int y = 0; y < h; ++y) {
                EXPECT_EQ(std::memcmp(dst.At(0, y), src.At(0, y), 4 * w), 0)
                    << w << "x" << h << " row " << y;
                // At(w, y) is the first padding byte after a row's last pixel; it must keep its
                // 0xEE.
                EXPECT_EQ(dst.At(w, y)[0], 0xEE) << "row padding written";
            }
        }
    }
}

// A 2x2 source drawn at twice its size: pixel centres at even positions keep their
// values, odd positions take the rounded-half-up mean of their two or four neighbours.
TEST(WarpPerspectiveTest, DoubleSizeInterpolatesBetweenNeighbours) {
    Picture src(2, 2);
    src.SetPixel(0, 0, 0, 10, 255, 1);
    src.SetPixel(1, 0, 100, 11, 0, 2);
    src.SetPixel(0, 1, 50, 20, 0, 4);
    src.SetPixel(1, 1, 201, 30, 255, 8);
    Picture dst(3, 3);
    const double quad[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // For example pixel (1, 0) channel 2 is (255 + 0 + 1) >> 1 = 128, and the centre's channel 0
    // is (0 + 100 + 50 + 201 + 2) >> 2 = 88.
    ASSERT_EQ(WarpOnto(src, dst, quad), ippStsNoErr);
    const unsigned char expected[3][3][4] = {
        {{0, 10, 255, 1}, {50, 11, 128, 2}, {100, 11, 0, 2}},    // (a+b+1)>>1
        {{25, 15, 128, 3}, {88, 18, 128, 4}, {151, 21, 128, 5}}, // (a+b+c+d+2)>>2 centre
        {{50, 20, 0, 4}, {126, 25, 128, 6}, {201, 30, 255, 8}},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_TRUE(dst.PixelIs(x, y, expected[y][x])) << x << "," << y;
        }
    }
}

// Three times the size along x: u = 1/3 rounds to 43/128, so the value is
// (255 * 43 * 128 + 8192) >> 14 = 86, and u = 2/3 to 85/128: (255 * 85 * 128 + 8192) >> 14 = 169.
TEST(WarpPerspectiveTest, ThirdsRoundToTheNearest128th) {
    Picture src(2, 1);
    src.SetPixel(0, 0, 0, 0, 0, 0);
    src.SetPixel(1, 0, 255, 255, 255, 255);
    Picture dst(4, 1);
    // Scales x by three, so destination pixel X samples source position X / 3 and the four pixels
    // span the two texels.
    const double coeffs[3][3] = {{3, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ASSERT_EQ(ippiWarpPerspective_8u_C4R_generic(src.data(), {2, 1}, src.step, {0, 0, 2, 1},
                                                 dst.data(), dst.step, {0, 0, 4, 1}, coeffs,
                                                 WarpLinear),
              ippStsNoErr);
    EXPECT_EQ(dst.At(0, 0)[0], 0);
    EXPECT_EQ(dst.At(1, 0)[0], 86);
    EXPECT_EQ(dst.At(2, 0)[0], 169);
    EXPECT_EQ(dst.At(3, 0)[0], 255);
}

// The one-pixel source: every corner maps to the same point, which is written.
TEST(WarpPerspectiveTest, OnePixelSourceWritesOnePixel) {
    Picture src(1, 1);
    src.SetPixel(0, 0, 1, 2, 3, 4);
    Picture dst(5, 5, 0, 0xEE);
    // The translation (2, 3) puts the single texel on destination pixel (2, 3); a step of 4 is
    // exactly one pixel, with no padding.
    const double coeffs[3][3] = {{1, 0, 2}, {0, 1, 3}, {0, 0, 1}};
    ASSERT_EQ(ippiWarpPerspective_8u_C4R_generic(src.data(), {1, 1}, 4, {0, 0, 1, 1}, dst.data(),
                                                 dst.step, {0, 0, 5, 5}, coeffs, kLinearSmooth),
              ippStsNoErr);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const unsigned char one[4] = {1, 2, 3, 4};
            const unsigned char sentinel[4] = {0xEE, 0xEE, 0xEE, 0xEE};
            EXPECT_TRUE(dst.PixelIs(x, y, x == 2 && y == 3 ? one : sentinel)) << x << "," << y;
        }
    }
}

// The written pixels are exactly those whose centres lie inside the quad or on its
// boundary, within the destination region; every other byte keeps its sentinel.
TEST(WarpPerspectiveTest, WritesExactlyTheCoveredPixelsOfTheRegion) {
    // Corners are whole numbers so that InsideOrOn can decide coverage exactly in integer
    // arithmetic.
    struct Case {
        const char* name;
        long long quad[4][2];
        IppiRect roi;
    };
    const Case cases[] = {
        {"trapezoid", {{3, 2}, {30, 6}, {30, 20}, {3, 27}}, {0, 0, 40, 30}},
        {"rotated", {{15, 0}, {36, 12}, {21, 29}, {1, 16}}, {0, 0, 40, 30}},
        {"anticlockwise", {{36, 12}, {15, 0}, {1, 16}, {21, 29}}, {0, 0, 40, 30}},
        {"sliver", {{2, 5}, {38, 6}, {38, 8}, {2, 6}}, {0, 0, 40, 30}},
        {"clipped by the frame", {{-20, -9}, {50, -3}, {47, 41}, {-6, 33}}, {0, 0, 40, 30}},
        {"clipped by a region", {{3, 2}, {30, 6}, {30, 20}, {3, 27}}, {7, 4, 19, 13}},
        {"outside the region", {{3, 2}, {30, 6}, {30, 20}, {3, 27}}, {32, 0, 8, 30}},
    };
    Picture src(9, 7);
    // A uniform source makes every written byte 7 wherever it samples, alpha included, so a
    // written pixel is told from the 200 sentinel.
    std::memset(src.data(), 7, src.bytes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double quad[4][2];
        for (int k = 0; k < 4; ++k) {
            quad[k][0] = double(c.quad[k][0]);
            quad[k][1] = double(c.quad[k][1]);
        }
        // Four bytes of row padding, all filled with the sentinel, so writes past a row's end
        // show.
        Picture dst(40, 30, 4, 200);
        ASSERT_EQ(WarpOnto(src, dst, quad, WarpLinear, c.roi), ippStsNoErr);
        for (int y = 0; y < dst.height; ++y) {
            for (int x = 0; x < dst.width; ++x) {
                const bool inRoi = x >= c.roi.x && x < c.roi.x + c.roi.width && y >= c.roi.y &&
                                   y < c.roi.y + c.roi.height;
                // The expected coverage is the region intersected with the closed quad.
                const unsigned char want = inRoi && InsideOrOn(c.quad, x, y) ? 7 : 200;
                ASSERT_EQ(dst.At(x, y)[0], want) << x << "," << y;
                ASSERT_EQ(dst.At(x, y)[3], want) << x << "," << y;
            }
            ASSERT_EQ(dst.At(dst.width, y)[0], 200) << "row padding";
        }
    }
}

// Samples follow the inverse perspective map: each written pixel is within one level of
// a bilinear sample taken at the exact (double precision) source position.
TEST(WarpPerspectiveTest, SamplesFollowTheInversePerspectiveMap) {
    // Each channel is linear in x and y, so a bilinear sample equals the same linear function at
    // the exact point; the largest values, 189, 235 and 220, still fit in a byte.
    Picture src(64, 48);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            src.SetPixel(x, y, static_cast<unsigned char>(3 * x), static_cast<unsigned char>(5 * y),
                         static_cast<unsigned char>(2 * x + 2 * y), 255);
        }
    }
    const double quad[4][2] = {{10, 5}, {90, 14}, {83, 70}, {4, 60}};
    double c[3][3];
    ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 64, 48}, quad, c), ippStsNoErr);
    Picture dst(100, 80);
    ASSERT_EQ(ippiWarpPerspective_8u_C4R_generic(src.data(), {64, 48}, src.step, {0, 0, 64, 48},
                                                 dst.data(), dst.step, {0, 0, 100, 80}, c,
                                                 WarpLinear),
              ippStsNoErr);
    int checked = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Solve X (c20 u + c21 v + c22) = c00 u + c01 v + c02 (and Y) for u, v.
            const double a = c[0][0] - x * c[2][0], b = c[0][1] - x * c[2][1];
            const double d = c[1][0] - y * c[2][0], e = c[1][1] - y * c[2][1];
            const double f = x * c[2][2] - c[0][2], g = y * c[2][2] - c[1][2];
            // Cramer's rule on a u + b v = f and d u + e v = g.
            const double det = a * e - b * d;
            const double u = (f * e - b * g) / det, v = (a * g - f * d) / det;
            // 0 and 63 or 47 are the first and last source pixel centres; the 0.01 margin keeps
            // the check away from them.
            if (u < 0.01 || v < 0.01 || u > 62.99 || v > 46.99) {
                continue; // near the border the pixel may or may not be inside
            }
            const double expectB = 3 * u, expectG = 5 * v, expectR = 2 * u + 2 * v;
            ASSERT_NEAR(dst.At(x, y)[0], expectB, 1.0) << x << "," << y;
            ASSERT_NEAR(dst.At(x, y)[1], expectG, 1.0) << x << "," << y;
            ASSERT_NEAR(dst.At(x, y)[2], expectR, 1.0) << x << "," << y;
            ++checked;
        }
    }
    // Guards against the border skip dropping so many pixels that the test proves little.
    EXPECT_GT(checked, 3000);
}

// With the smooth-edge bit the warp is the plain warp followed by the edge smoothing of
// the same quadrilateral over the destination region.
TEST(WarpPerspectiveTest, SmoothEdgeBitRunsTheEdgeSmoothingAfterDrawing) {
    std::mt19937 rng(11);
    Picture src(20, 15);
    src.FillRandom(rng);
    Picture background(50, 40);
    background.FillRandom(rng);
    const double quad[4][2] = {{4, 3}, {45, 9}, {40, 36}, {-5, 30}};
    const IppiRect roi{2, 1, 45, 37};
    // A random background makes the smoothing blend with varied bytes, so a difference in its
    // inputs would show.
    Picture smoothed = background;
    ASSERT_EQ(WarpOnto(src, smoothed, quad, kLinearSmooth, roi), ippStsNoErr);
    Picture reference = background;
    ASSERT_EQ(WarpOnto(src, reference, quad, WarpLinear, roi), ippStsNoErr);
    // The smoothing must have changed something, or the equality below would prove nothing.
    EXPECT_NE(smoothed.bytes, reference.bytes);
    // 46 and 37 match the region's last column and row: 2 + 45 - 1 and 1 + 37 - 1.
    SmoothWarpEdges(reference.data(), reference.step, WarpLayout8u4, quad, 2, 1, 46, 37,
                    QuadIsClockwise(quad));
    EXPECT_EQ(smoothed.bytes, reference.bytes);
}

// An axis-aligned rectangle has no slanted edge: the smooth-edge bit changes nothing.
TEST(WarpPerspectiveTest, RectangleIsNotChangedBySmoothing) {
    std::mt19937 rng(3);
    Picture src(6, 4);
    src.FillRandom(rng);
    Picture a(30, 20);
    a.FillRandom(rng);
    Picture b = a;
    // Whole-number corners with horizontal and vertical edges.
    const double quad[4][2] = {{2, 3}, {27, 3}, {27, 17}, {2, 17}};
    ASSERT_EQ(WarpOnto(src, a, quad, WarpLinear), ippStsNoErr);
    ASSERT_EQ(WarpOnto(src, b, quad, kLinearSmooth), ippStsNoErr);
    EXPECT_EQ(a.bytes, b.bytes);
}

// Corners far outside the frame (but within the accepted range): the covered part of the
// region is drawn and not one byte around it.
TEST(WarpPerspectiveTest, HugeQuadsAreClippedToTheRegion) {
    Picture src(8, 8);
    std::memset(src.data(), 9, src.bytes.size());
    Picture dst(30, 30, 4, 200);
    const IppiRect roi{5, 6, 17, 11};
    // Two quads cover the whole region; the third is a thin band reaching far left, partly inside
    // it.
    const double quads[][4][2] = {
        {{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}},
        {{-3e11, 2}, {4e11, -5e11}, {9e10, 7e11}, {-2e11, 3e11}},
        {{-1e6, 10}, {20, 10}, {20, 12}, {-1e6, 13}},
    };
    for (const auto& quad : quads) {
        // Each quad starts from a fresh sentinel background, so the counts do not mix.
        std::memset(dst.data(), 200, dst.bytes.size());
        ASSERT_EQ(WarpOnto(src, dst, quad, kLinearSmooth, roi), ippStsNoErr);
        int written = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool inRoi = x >= 5 && x < 22 && y >= 6 && y < 17;
                if (!inRoi) {
                    ASSERT_EQ(dst.At(x, y)[0], 200) << x << "," << y;
                }
                written += dst.At(x, y)[0] != 200;
            }
        }
        EXPECT_GT(written, 0);
    }
}

// One warp call's arguments; each bad case spoils one of a valid call's.
struct Call {
    const unsigned char* src;
    IppiSize srcSize;
    int srcStep;
    IppiRect srcRoi;
    bool nullDst;
    int dstStep;
    IppiRect dstRoi;
    double coeffs[3][3];
    bool nullCoeffs;
    int mode;
};

// A case name, the change it makes to a valid Call, and the status that must come back.
struct BadCase {
    const char* name;
    void (*spoil)(Call&);
    int status;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The valid call has an 8x8 source with step 32 (4 * 8), a 20x20 destination with step 80, the
// identity matrix and the linear mode with the smooth bit. The short steps are each one byte below
// the row size. The region beside the source starts at x = 8, the source width. The singular
// matrix has rows {1, 2, 0} and {2, 4, 0}, determinant 1 * 4 - 2 * 2 = 0. A coefficient of -1/7
// makes the denominator 1 - u / 7 zero at u = 7, the last column; -0.25 makes it zero at u = 4,
// inside the source. 1e12 times 7 exceeds 2^40.
const BadCase kBadCases[] = {
    {"null src", [](Call& c) { c.src = nullptr; }, ippStsNullPtrErr},
    {"null dst", [](Call& c) { c.nullDst = true; }, ippStsNullPtrErr},
    {"null coeffs", [](Call& c) { c.nullCoeffs = true; }, ippStsNullPtrErr},
    {"zero source width", [](Call& c) { c.srcSize.width = 0; }, ippStsSizeErr},
    {"negative roi height", [](Call& c) { c.srcRoi.height = -1; }, ippStsSizeErr},
    {"empty destination", [](Call& c) { c.dstRoi.width = 0; }, ippStsSizeErr},
    {"source side beyond 2^23", [](Call& c) { c.srcSize.height = 1 << 24; }, ippStsSizeErr},
    {"negative destination origin", [](Call& c) { c.dstRoi.x = -1; }, ippStsRectErr},
    {"destination past INT_MAX", [](Call& c) { c.dstRoi.x = 2147483000, c.dstRoi.width = 1000; },
     ippStsRectErr},
    {"short source step", [](Call& c) { c.srcStep = 31; }, ippStsStepErr},
    {"short destination step", [](Call& c) { c.dstStep = 79; }, ippStsStepErr},
    {"roi beside the source",
     [](Call& c) {
         c.srcRoi = {8, 0, 4, 4};
     },
     ippStsWrongIntersectRoi},
    {"nearest neighbour", [](Call& c) { c.mode = 1; }, ippStsInterpolationErr},
    {"smooth bit alone", [](Call& c) { c.mode = WarpSmoothEdge; }, ippStsInterpolationErr},
    {"NaN coefficient", [](Call& c) { c.coeffs[1][1] = kNaN; }, ippStsCoeffErr},
    {"infinite coefficient", [](Call& c) { c.coeffs[0][2] = kInf; }, ippStsCoeffErr},
    {"singular", [](Call& c) { c.coeffs[0][1] = 2, c.coeffs[1][0] = 2, c.coeffs[1][1] = 4; },
     ippStsCoeffErr},
    {"all zero", [](Call& c) { std::memset(c.coeffs, 0, sizeof(c.coeffs)); }, ippStsCoeffErr},
    {"horizon crosses the source", [](Call& c) { c.coeffs[2][0] = -0.25; }, ippStsCoeffErr},
    {"corner on the horizon", [](Call& c) { c.coeffs[2][0] = -1.0 / 7; }, ippStsCoeffErr},
    {"corner beyond 2^40", [](Call& c) { c.coeffs[0][0] = 1e12; }, ippStsCoeffErr},
    {"overflowing coefficients",
     [](Call& c) { c.coeffs[0][0] = c.coeffs[1][1] = 1e300, c.coeffs[2][2] = 1e-300; },
     ippStsCoeffErr},
};

TEST(WarpPerspectiveTest, RefusesBadInputWithoutWritingAnything) {
    Picture src(8, 8);
    for (const BadCase& bad : kBadCases) {
        SCOPED_TRACE(bad.name);
        // Every field but the one the case spoils keeps these valid values.
        Call c{src.data(),
               {8, 8},
               32,
               {0, 0, 8, 8},
               false,
               80,
               {0, 0, 20, 20},
               {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
               false,
               kLinearSmooth};
        bad.spoil(c);
        // A fresh unpadded destination per case, filled with 0xAB.
        Picture dst(20, 20, 0, 0xAB);
        const int status = ippiWarpPerspective_8u_C4R_generic(
            c.src, c.srcSize, c.srcStep, c.srcRoi, c.nullDst ? nullptr : dst.data(), c.dstStep,
            c.dstRoi, c.nullCoeffs ? nullptr : c.coeffs, c.mode);
        EXPECT_EQ(status, bad.status);
        // A refused call must leave every destination byte as it was.
        for (unsigned char b : dst.bytes) {
            ASSERT_EQ(b, 0xAB);
        }
    }
}

} // namespace
} // namespace veltrane::ipp
