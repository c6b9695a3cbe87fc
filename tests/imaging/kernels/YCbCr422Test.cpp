/*
 * Checks the packed 4:2:2 video kernels in both directions, where each pixel pair is stored as Y0,
 * Cb, Y1, Cr and so one chroma pair serves two pixels. Fixed codes are checked against known
 * colours, and a round trip of pair-equal images against a small error bound. Odd widths are
 * checked along with the bytes around the image area, the AVX2 variants byte for byte against the
 * generic ones, and bad arguments must be refused before any byte is written.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelTestImage.h"
#include "imaging/kernels/YCbCr422.h"

#include <cstdlib>
#include <vector>

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

// One pixel pair in packed order, with the RGB each of its two pixels should decode to, allowing 1
// per channel.
struct VideoCase {
    unsigned char y0, cb, y1, cr;
    unsigned char rgb0[3];
    unsigned char rgb1[3];
};

// Video black and white, out-of-range codes saturating, and a mid grey pair with one
// chroma pushed to its limit.
const VideoCase kVideoCases[] = {
    {16, 128, 235, 128, {0, 0, 0}, {255, 255, 255}},
    {0, 128, 255, 128, {0, 0, 0}, {255, 255, 255}},
    {126, 128, 126, 128, {128, 128, 128}, {128, 128, 128}},
    {82, 90, 82, 240, {255, 0, 0}, {255, 0, 0}},
    {145, 54, 145, 34, {0, 255, 0}, {0, 255, 0}},
};

TEST(YCbCr422Test, VideoCodesGiveTheirColours) {
    for (const VideoCase& c : kVideoCases) {
        const unsigned char video[4] = {c.y0, c.cb, c.y1, c.cr};
        unsigned char rgb[6] = {};
        // Steps 4 and 6 are exactly one row of two pixels at 2 and 3 bytes each, for a size of 2
        // by 1.
        ASSERT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video, 4, rgb, 6, {2, 1}), ippStsNoErr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(rgb[i], c.rgb0[i], 1) << "Y " << int(c.y0) << " channel " << i;
            EXPECT_NEAR(rgb[3 + i], c.rgb1[i], 1) << "Y " << int(c.y1) << " channel " << i;
        }
    }
}

TEST(YCbCr422Test, ExactCodesForBlackWhiteAndRed) {
    // Four pixels make two pairs: black with white, then red with red.
    const unsigned char rgb[12] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 255, 0, 0};
    unsigned char video[8] = {};
    ASSERT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb, 12, video, 8, {4, 1}), ippStsNoErr);
    // Black and white share one chroma pair: their average is grey, so Cb = Cr = 128.
    EXPECT_EQ(video[0], 16);
    EXPECT_EQ(video[1], 128);
    EXPECT_EQ(video[2], 235);
    EXPECT_EQ(video[3], 128);
    // Red: Y = ((66 * 255 + 128) >> 8) + 16, Cb = ((-38 * 510 + 256) >> 9) + 128.
    EXPECT_EQ(video[4], 82);
    EXPECT_EQ(video[5], 90);
    EXPECT_EQ(video[6], 82);
    EXPECT_EQ(video[7], 240);
}

TEST(YCbCr422Test, RoundTripOfEqualPairsStaysClose) {
    // Pairs of equal pixels lose nothing to subsampling; what remains is rounding.
    KernelTestImage rgb(64, 16, 3, 0, 60);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; x += 2) {
            for (int c = 0; c < 3; ++c) {
                // Copying each even pixel into its odd neighbour makes both pixels of every pair
                // equal, so averaging their chroma changes nothing.
                rgb.At(x + 1, y)[c] = rgb.At(x, y)[c];
            }
        }
    }
    KernelTestImage video(64, 16, 2, 0, 61);
    KernelTestImage back(64, 16, 3, 0, 62);
    ASSERT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb.Data(), rgb.Step(), video.Data(), video.Step(),
                                                 rgb.Size()),
              ippStsNoErr);
    ASSERT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), video.Step(), back.Data(),
                                                 back.Step(), rgb.Size()),
              ippStsNoErr);
    int worst = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64 * 3; ++x) {
            // At(0, y) is the start of row y, so x walks all 192 bytes of the row, three channels
            // for each of 64 pixels.
            worst = std::max(worst, std::abs(rgb.At(0, y)[x] - back.At(0, y)[x]));
        }
    }
    EXPECT_LE(worst, 3);
}

TEST(YCbCr422Test, OddWidthsConvertTheLastPixelAloneAndStayInTheRow) {
    // To RGB the unpaired pixel has no Cr: it is taken as neutral.
    KernelTestImage video(3, 2, 2, 0, 70);
    for (int y = 0; y < 2; ++y) {
        // With width 3, pixel 2 has only a Y and a Cb byte in its slot; luma 235 with neutral
        // chroma decodes to white in both rows.
        unsigned char* p = video.At(2, y);
        p[0] = 235; // Y
        p[1] = 128; // Cb
    }
    KernelTestImage rgb(3, 2, 3, 0, 71);
    auto before = rgb.Bytes();
    ASSERT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), video.Step(), rgb.Data(), rgb.Step(),
                                                 {3, 2}),
              ippStsNoErr);
    for (int c = 0; c < 3; ++c) {
        // Both rows were set alike, so checking the last one is enough.
        EXPECT_EQ(rgb.At(2, 1)[c], 255);
    }
    // Compared with the snapshot taken before the call, everything outside the 3 by 2 area must be
    // as it was, including whatever follows the third pixel in each row.
    EXPECT_TRUE(rgb.OutsideUnchanged(before, 3, 2));

    // From RGB it gets its own Y and Cb.
    KernelTestImage blue(3, 1, 3, 0, 72);
    for (int x = 0; x < 3; ++x) {
        blue.At(x, 0)[0] = 0;
        blue.At(x, 0)[1] = 0;
        blue.At(x, 0)[2] = 255;
    }
    KernelTestImage out(3, 1, 2, 0, 73);
    before = out.Bytes();
    ASSERT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(blue.Data(), blue.Step(), out.Data(), out.Step(),
                                                 {3, 1}),
              ippStsNoErr);
    // All three pixels are the same blue, so the pair's averaged chroma equals the lone pixel's
    // own, and the codes must match exactly.
    EXPECT_EQ(out.At(2, 0)[0], out.At(0, 0)[0]); // same luma as the paired blue pixels
    EXPECT_EQ(out.At(2, 0)[1], out.At(0, 0)[1]); // and the same Cb
    EXPECT_TRUE(out.OutsideUnchanged(before, 3, 1));
}

TEST(YCbCr422Test, Avx2GivesTheGenericBytes) {
    if (!test::HasAvx2()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    // Widths around the 16-pixel step, odd widths, one pixel; padded rows.
    uint32_t seed = 600;
    // Widths below, at and above multiples of 16, odd widths and a single pixel make every tail of
    // the vector loop run.
    for (const int width : {1, 2, 3, 15, 16, 17, 31, 32, 33, 47, 100, 257}) {
        for (const int height : {1, 3}) {
            const KernelTestImage video(width, height, 2, 6, seed++);
            KernelTestImage expected(width, height, 3, 5, seed);
            // expected and actual are built from the same seed, so their bytes start equal;
            // comparing whole buffers, row padding included, then also catches a write past the
            // row by either kernel.
            KernelTestImage actual(width, height, 3, 5, seed++);
            ASSERT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), video.Step(),
                                                         expected.Data(), expected.Step(),
                                                         video.Size()),
                      ippStsNoErr);
            ASSERT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_avx2(video.Data(), video.Step(), actual.Data(),
                                                      actual.Step(), video.Size()),
                      ippStsNoErr);
            EXPECT_EQ(actual.Bytes(), expected.Bytes()) << "to RGB, width " << width;

            const KernelTestImage rgb(width, height, 3, 7, seed++);
            KernelTestImage expectedVideo(width, height, 2, 3, seed);
            KernelTestImage actualVideo(width, height, 2, 3, seed++);
            ASSERT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb.Data(), rgb.Step(),
                                                         expectedVideo.Data(), expectedVideo.Step(),
                                                         rgb.Size()),
                      ippStsNoErr);
            ASSERT_EQ(ippiRGBToYCbCr422_8u_C3C2R_avx2(rgb.Data(), rgb.Step(), actualVideo.Data(),
                                                      actualVideo.Step(), rgb.Size()),
                      ippStsNoErr);
            EXPECT_EQ(actualVideo.Bytes(), expectedVideo.Bytes()) << "to video, width " << width;
        }
    }
}

TEST(YCbCr422Test, RefusesBadArgumentsWithoutWriting) {
    KernelTestImage video(4, 2, 2, 0, 80);
    KernelTestImage rgb(4, 2, 3, 0, 81);
    const auto videoBefore = video.Bytes();
    const auto rgbBefore = rgb.Bytes();
    const int vs = video.Step();
    const int rs = rgb.Step();
    // Each call has exactly one bad argument, so each expected status points at a single check.
    EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(nullptr, vs, rgb.Data(), rs, {4, 2}),
              ippStsNullPtrErr);
    EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), vs, rgb.Data(), rs, {0, 2}),
              ippStsSizeErr);
    // A step of 7 is below the 8 bytes of a 4-pixel packed row, as 11 is below the 12 bytes of an
    // RGB row.
    EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), 7, rgb.Data(), rs, {4, 2}),
              ippStsStepErr);
    EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_generic(video.Data(), vs, rgb.Data(), 11, {4, 2}),
              ippStsStepErr);
    EXPECT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb.Data(), rs, nullptr, vs, {4, 2}),
              ippStsNullPtrErr);
    EXPECT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb.Data(), rs, video.Data(), vs, {4, -2}),
              ippStsSizeErr);
    EXPECT_EQ(ippiRGBToYCbCr422_8u_C3C2R_generic(rgb.Data(), 11, video.Data(), vs, {4, 2}),
              ippStsStepErr);
    if (test::HasAvx2()) {
        EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_avx2(video.Data(), vs, nullptr, rs, {4, 2}),
                  ippStsNullPtrErr);
        EXPECT_EQ(ippiYCbCr422ToRGB_8u_C2C3R_avx2(video.Data(), vs, rgb.Data(), 11, {4, 2}),
                  ippStsStepErr);
        EXPECT_EQ(ippiRGBToYCbCr422_8u_C3C2R_avx2(rgb.Data(), rs, video.Data(), vs, {0, 2}),
                  ippStsSizeErr);
    }
    // No refused call, generic or AVX2, may have touched either image.
    EXPECT_EQ(video.Bytes(), videoBefore);
    EXPECT_EQ(rgb.Bytes(), rgbBefore);
}

} // namespace
} // namespace veltrane::ipp
