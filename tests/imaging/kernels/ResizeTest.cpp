/*
 * Tests ippiResize_8u_C4R_generic and ippiResize_8u_C4R_sse2 on four-byte pixels. The tests cover
 * unit-factor copies, nearest halving, linear doubling, cubic overshoot saturation, clipping of
 * the source region, argument errors that write nothing, and extreme factors. The tests treat
 * source positions as (dst + 0.5) / factor - 0.5, relative to the clipped region. A seeded random
 * comparison requires the SSE2 code to produce exactly the generic bytes, including padding and
 * guards.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelTestImage.h"
#include "imaging/kernels/Resize.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

// Passes the arguments in the kernel's order: source size and step come from the image, while the
// region, output size, factors and mode are the caller's.
int Resize(const KernelTestImage& src, KernelTestImage& dst, IppiSize dstSize, double fx, double fy,
           int mode, IppiRect roi) {
    return ippiResize_8u_C4R_generic(src.Data(), src.Size(), src.Step(), roi, dst.Data(),
                                     dst.Step(), dstSize, fx, fy, mode);
}

IppiRect Whole(const KernelTestImage& image) {
    return IppiRect{0, 0, image.Width(), image.Height()};
}

TEST(ResizeTest, UnitFactorsCopyInEveryMode) {
    for (const int mode : {ResizeNearest, ResizeLinear, ResizeCubic}) {
        const KernelTestImage src(13, 7, 4, 8, 200);
        // Different padding from `src` (4 against 8 bytes) makes the steps differ.
        // OutsideUnchanged then confirms that no row padding or guard byte was written.
        KernelTestImage dst(13, 7, 4, 4, 201);
        const auto before = dst.Bytes();
        ASSERT_EQ(Resize(src, dst, {13, 7}, 1.0, 1.0, mode, Whole(src)), ippStsNoErr);
        EXPECT_TRUE(dst.SameArea(src, 13, 7)) << "mode " << mode;
        EXPECT_TRUE(dst.OutsideUnchanged(before, 13, 7));
    }
}

TEST(ResizeTest, HalvingWithNearestTakesEveryOtherPixel) {
    // 720 x 480 to 360 x 240, as the frame processor asks with mode 0.
    const KernelTestImage src(720, 480, 4, 0, 210);
    KernelTestImage dst(360, 240, 4, 0, 211);
    // Position (x + 0.5) / 0.5 - 0.5 = 2x + 0.5, and the test expects source pixel 2x + 1 for each
    // output pixel.
    ASSERT_EQ(Resize(src, dst, {360, 240}, 0.5, 0.5, ResizeNearest, Whole(src)), ippStsNoErr);
    // Only every seventh row and fifth column are checked, which keeps the 86,400-pixel output
    // cheap to test.
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 360; x += 5) {
            ASSERT_EQ(std::memcmp(dst.At(x, y), src.At(2 * x + 1, 2 * y + 1), 4), 0)
                << x << "," << y;
        }
    }
}

TEST(ResizeTest, DoublingWithLinearInterpolatesBetweenNeighbours) {
    KernelTestImage src(2, 1, 4, 0, 220);
    std::memset(src.At(0, 0), 0, 4);
    std::memset(src.At(1, 0), 128, 4);
    KernelTestImage dst(4, 1, 4, 0, 221);
    ASSERT_EQ(Resize(src, dst, {4, 1}, 2.0, 1.0, ResizeLinear, Whole(src)), ippStsNoErr);
    // Centres map to -0.25, 0.25, 0.75 and 1.25: the ends repeat the edge pixels.
    const unsigned char expected[4] = {0, 32, 96, 128};
    for (int x = 0; x < 4; ++x) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(dst.At(x, 0)[c], expected[x]) << "pixel " << x;
        }
    }
}

TEST(ResizeTest, CubicKeepsFlatAreasAndSaturatesOvershoot) {
    // A hard black-to-white step: Catmull-Rom overshoots on both sides of it, and the
    // results must saturate instead of wrapping around.
    KernelTestImage src(8, 8, 4, 0, 230);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::memset(src.At(x, y), x < 4 ? 0 : 255, 4);
        }
    }
    KernelTestImage dst(19, 11, 4, 0, 231);
    ASSERT_EQ(Resize(src, dst, {19, 11}, 19.0 / 8, 11.0 / 8, ResizeCubic, Whole(src)), ippStsNoErr);
    // Between two black pixels the white neighbour's weight is negative (result 0); between
    // two white ones the black neighbour's weight is (result above 255, saturated).
    for (int x = 0; x < 19; ++x) {
        // Column 7 gives sx of about 2.66 and expects 0; column 11 gives about 4.34 and expects
        // 255. Columns 8 to 10 fall strictly between 3 and 4.
        const double sx = (x + 0.5) * 8 / 19 - 0.5;
        if (sx > 3 && sx < 4) {
            continue; // on the step itself
        }
        for (int y = 0; y < 11; ++y) {
            for (int c = 0; c < 4; ++c) {
                // All channels were set alike, so each one must show the same saturated value.
                ASSERT_EQ(dst.At(x, y)[c], sx <= 3 ? 0 : 255) << x << "," << y;
            }
        }
    }
}

TEST(ResizeTest, SamplesOnlyInsideTheClippedRegion) {
    // A region hanging over the image's right and bottom edges is clipped to it; pixels
    // outside the region must never be read.
    KernelTestImage src(10, 6, 4, 0, 240);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Only columns 6..9 of rows 2..5 hold 77. Any read from outside the clipped region
            // would mix in a 0 and move the result away from 77.
            std::memset(src.At(x, y), x >= 6 && y >= 2 ? 77 : 0, 4);
        }
    }
    for (const int mode : {ResizeNearest, ResizeLinear, ResizeCubic}) {
        KernelTestImage dst(9, 7, 4, 0, 241);
        // The region {6,2,40,40} clips to 4 x 4 pixels. Factors 2.25 and 1.75 turn that into
        // exactly 9 x 7.
        ASSERT_EQ(Resize(src, dst, {9, 7}, 2.25, 1.75, mode, {6, 2, 40, 40}), ippStsNoErr);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                ASSERT_EQ(dst.At(x, y)[2], 77) << "mode " << mode << " at " << x << "," << y;
            }
        }
    }
}

TEST(ResizeTest, RefusesBadArgumentsWithoutWriting) {
    const KernelTestImage src(8, 8, 4, 0, 250);
    KernelTestImage dst(4, 4, 4, 0, 251);
    const auto before = dst.Bytes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int ss = src.Step();
    const int ds = dst.Step();
    const auto run = [&](const unsigned char* s, IppiSize size, int sStep, IppiRect roi,
                         unsigned char* d, int dStep, IppiSize dSize, double fx, double fy,
                         int mode) {
        return ippiResize_8u_C4R_generic(s, size, sStep, roi, d, dStep, dSize, fx, fy, mode);
    };
    const unsigned char* s = src.Data();
    unsigned char* d = dst.Data();
    // Each call below breaks one argument and keeps the rest valid, so the status names the fault
    // being tested.
    const IppiRect all{0, 0, 8, 8};
    EXPECT_EQ(run(nullptr, {8, 8}, ss, all, d, ds, {4, 4}, .5, .5, 2), ippStsNullPtrErr);
    EXPECT_EQ(run(s, {8, 8}, ss, all, nullptr, ds, {4, 4}, .5, .5, 2), ippStsNullPtrErr);
    EXPECT_EQ(run(s, {0, 8}, ss, all, d, ds, {4, 4}, .5, .5, 2), ippStsSizeErr);
    EXPECT_EQ(run(s, {8, 8}, ss, {0, 0, 8, 0}, d, ds, {4, 4}, .5, .5, 2), ippStsSizeErr);
    EXPECT_EQ(run(s, {8, 8}, ss, all, d, ds, {4, 0}, .5, .5, 2), ippStsSizeErr);
    // A region starting at x 8, or ending at x 0, has no pixels in common with the 8-pixel-wide
    // image.
    EXPECT_EQ(run(s, {8, 8}, ss, {8, 0, 4, 4}, d, ds, {4, 4}, .5, .5, 2), ippStsWrongIntersectRoi);
    EXPECT_EQ(run(s, {8, 8}, ss, {-4, 0, 4, 4}, d, ds, {4, 4}, .5, .5, 2), ippStsWrongIntersectRoi);
    // Steps 31 and 15 are below one row of pixels (32 and 16 bytes).
    EXPECT_EQ(run(s, {8, 8}, 31, all, d, ds, {4, 4}, .5, .5, 2), ippStsStepErr);
    EXPECT_EQ(run(s, {8, 8}, ss, all, d, 15, {4, 4}, .5, .5, 2), ippStsStepErr);
    for (const double bad : {0.0, -0.5, nan, inf}) {
        EXPECT_EQ(run(s, {8, 8}, ss, all, d, ds, {4, 4}, bad, .5, 2), ippStsResizeFactorErr);
        EXPECT_EQ(run(s, {8, 8}, ss, all, d, ds, {4, 4}, .5, bad, 2), ippStsResizeFactorErr);
    }
    // Each listed mode is expected to be refused as an interpolation error.
    for (const int mode : {0, 3, 5, 8, -1}) {
        EXPECT_EQ(run(s, {8, 8}, ss, all, d, ds, {4, 4}, .5, .5, mode), ippStsInterpolationErr);
    }
    // Comparing the whole byte vector, guards included, proves that no refused call wrote
    // anything.
    EXPECT_EQ(dst.Bytes(), before);
}

TEST(ResizeTest, ExtremeFactorsStayInsideTheImage) {
    // Factors far from 1 push source positions far outside the region; they must be
    // clamped, not turned into wild indices.
    const KernelTestImage src(5, 3, 4, 0, 260);
    for (const int mode : {ResizeNearest, ResizeLinear, ResizeCubic}) {
        for (const double f : {1e-300, 1e300}) {
            KernelTestImage dst(6, 4, 4, 0, 261);
            const auto before = dst.Bytes();
            // Clamping has to keep positions such as (x + 0.5) / 1e-300 inside the region, so the
            // call succeeds and writes only the 6 x 4 area.
            ASSERT_EQ(Resize(src, dst, {6, 4}, f, f, mode, Whole(src)), ippStsNoErr);
            EXPECT_TRUE(dst.OutsideUnchanged(before, 6, 4));
        }
    }
}

TEST(ResizeTest, Sse2GivesTheGenericBytes) {
    // Seeded random problems: sizes from one pixel up, regions inside and overhanging the
    // image, factors from the sizes and arbitrary ones, every mode.
    std::mt19937 random(77);
    // Returns 1..n, so no size is ever zero.
    const auto upTo = [&](int n) { return 1 + int(random() % unsigned(n)); };
    for (int index = 0; index < 400; ++index) {
        // Padding is 0 to 32 bytes in steps of 4.
        const KernelTestImage src(upTo(70), upTo(40), 4, int(random() % 9) * 4, 3000 + index);
        // The origin always lies inside the image, but the size may run past its edges, so
        // overhanging regions are exercised.
        const IppiRect roi{int(random() % unsigned(src.Width())),
                           int(random() % unsigned(src.Height())), upTo(80), upTo(50)};
        const IppiSize dstSize{upTo(90), upTo(45)};
        // Even problems use factors that fit the region to the output exactly; odd ones use
        // arbitrary factors from 0.05 to 4.04.
        const bool exact = index % 2 == 0;
        const double fx =
            exact ? double(dstSize.width) / roi.width : 0.05 + (random() % 400) / 100.0;
        const double fy =
            exact ? double(dstSize.height) / roi.height : 0.05 + (random() % 400) / 100.0;
        // The mode changes every two problems, so each mode gets both exact and arbitrary factors
        // (indices 0 and 1 nearest, 2 and 3 linear, and so on).
        const int mode = (index / 2) % 3 == 0   ? ResizeNearest
                         : (index / 2) % 3 == 1 ? ResizeLinear
                                                : ResizeCubic;
        KernelTestImage expected(dstSize.width, dstSize.height, 4, 8, 4000 + index);
        // The same seed as `expected` makes both images start byte for byte equal, so the full
        // comparison covers padding and guards.
        KernelTestImage actual(dstSize.width, dstSize.height, 4, 8, 4000 + index);
        ASSERT_EQ(ippiResize_8u_C4R_generic(src.Data(), src.Size(), src.Step(), roi,
                                            expected.Data(), expected.Step(), dstSize, fx, fy,
                                            mode),
                  ippStsNoErr);
        ASSERT_EQ(ippiResize_8u_C4R_sse2(src.Data(), src.Size(), src.Step(), roi, actual.Data(),
                                         actual.Step(), dstSize, fx, fy, mode),
                  ippStsNoErr);
        ASSERT_EQ(actual.Bytes(), expected.Bytes()) << "problem " << index << " mode " << mode;
    }
    KernelTestImage dst(4, 4, 4, 0, 1);
    EXPECT_EQ(ippiResize_8u_C4R_sse2(nullptr, {4, 4}, 16, {0, 0, 4, 4}, dst.Data(), 16, {4, 4}, 1,
                                     1, ResizeLinear),
              ippStsNullPtrErr);
}

} // namespace
} // namespace veltrane::ipp
