/*
 * Tests the pixel operations of ImageOps on small images held by Picture, which keeps its pixels
 * in a vector with padded rows and wraps them in a non-owning ImageBuffer view. Most operations
 * work only on the overlap of their images, or on a given region, so destinations are filled with
 * a marker byte and the test checks that pixels outside the overlap, outside the region or in row
 * padding keep it. A refusal shows as a false result that leaves the destination's bytes
 * unchanged. Expected values are rebuilt from the source bytes with the arithmetic each operation
 * is shown to use: 8-bit blend weights, clamping to the nearest kept pixel when borders are
 * replicated, and a rounded kernel sum for the filters.
 */
#include <gtest/gtest.h>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageOps.h"
#include "imaging/kernels/WarpPerspective.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace veltrane {
namespace {

// Pixels in a vector with padded rows and a view of them.
struct Picture {
    std::vector<unsigned char> bytes;
    // Copying a Picture copies the bytes, but the copied view still points at the first Picture's
    // bytes, because a copied ImageBuffer is a view of the same pixels; tests therefore read a
    // copy through its bytes, never through At.
    ImageBuffer view;

    Picture(int width, int height, int bytesPerPixel, int format = 0, int padBytes = 8,
            unsigned char fill = 0) {
        // With width 3, 4 bytes per pixel and the default pad of 8, each row takes 20 bytes;
        // rowPixels is that step divided by the pixel size, so a 10-byte step over 4-byte pixels
        // gives 2.
        const int step = width * bytesPerPixel + padBytes;
        bytes.assign(size_t(step) * size_t(height), fill);
        view.Wrap(bytes.data(), width, height, step, bytesPerPixel, format);
    }

    unsigned char* At(int x, int y) {
        // Steps rows by rowBytes, so padding is skipped; nothing checks x or y against the image.
        return view.data + y * view.rowBytes + x * view.bytesPerPixel;
    }

    // Every byte a distinct function of its position.
    void Pattern(int seed) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Because 7 is odd, any 256 consecutive bytes get different values; larger pictures
            // repeat the pattern every 256 bytes.
            bytes[i] = static_cast<unsigned char>(i * 7 + size_t(seed) * 13 + 1);
        }
    }
};

TEST(ImageOpsTest, BlendWeightsAndClamping) {
    struct Case {
        float weightA, weightB;
        unsigned char a, b, expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 255, 255, 253},  // wa = wb = 127: (255 * 254) >> 8
        {1.0f, 1.0f, 200, 100, 255},  // 255 * 300 >> 8 = 298, clamped
        {-0.2f, 1.5f, 90, 100, 99},   // wa = 0, wb = 255: (100 * 255) >> 8
        {0.25f, 0.0f, 255, 255, 62},  // wa = 63: (255 * 63) >> 8
        {2.0f, -3.0f, 10, 200, 9},    // wa = 255, wb = 0
        {0.5f, 0.75f, 255, 255, 255}, // wa = 127, wb = 191: 255 * 318 >> 8 = 316, clamped
    };
    for (const Case& c : cases) {
        // The images are 3x2, 4x3 and 3x5 pixels, so only their 3x2 overlap is blended: 12 bytes
        // in each of rows 0 and 1.
        Picture a(3, 2, 4, 0, 8, c.a);
        Picture b(4, 3, 4, 0, 8, c.b);
        Picture out(3, 5, 4, 0, 8, 1);
        ASSERT_TRUE(ImageOps().Blend(&a.view, &b.view, &out.view, c.weightA, c.weightB));
        for (int y = 0; y < 2; ++y) {
            for (int i = 0; i < 12; ++i) {
                ASSERT_EQ(out.At(0, y)[i], c.expected) << c.weightA << ", " << c.weightB;
            }
        }
        // Row 2 of the output still holds its fill byte 1.
        EXPECT_EQ(out.At(0, 2)[0], 1) << "row 2 lies outside the overlap";
    }
}

// A host frame's row step need not be a whole number of pixels: rows of 2 pixels stored
// 10 bytes apart are blended 10 bytes apart, and the 2 bytes after each row stay alone.
TEST(ImageOpsTest, BlendStepsRowsByRowBytes) {
    // A pad of 2 gives 10-byte rows holding 2 whole pixels and 2 spare bytes.
    Picture a(2, 3, 4, 0, 2);
    a.Pattern(5);
    Picture b(2, 3, 4, 0, 2, 0);
    Picture out(2, 3, 4, 0, 2, 1);
    ASSERT_EQ(out.view.rowPixels, 2);
    ASSERT_TRUE(ImageOps().Blend(&a.view, &b.view, &out.view, 1.0f, 0.0f)); // wa 255, wb 0
    for (size_t i = 0; i < out.bytes.size(); ++i) {
        // With wb 0 each blended byte is a * 255 >> 8, so a byte of 200 becomes 199, while the two
        // spare bytes of each row keep the fill 1.
        const int expected = i % 10 < 8 ? (a.bytes[i] * 255) >> 8 : 1;
        ASSERT_EQ(out.bytes[i], expected) << "byte " << i;
    }
}

TEST(ImageOpsTest, BlendMayWriteIntoItsInput) {
    Picture a(2, 2, 4, 0, 0, 200);
    Picture b(2, 2, 4, 0, 0, 100);
    // The output view is the same as the first input; each output byte depends only on the bytes
    // at the same place, so writing in place gives (200 * 127 + 100 * 127) >> 8 = 148.
    ASSERT_TRUE(ImageOps().Blend(&a.view, &b.view, &a.view, 0.5f, 0.5f));
    EXPECT_EQ(a.At(1, 1)[3], (200 * 127 + 100 * 127) >> 8);
}

TEST(ImageOpsTest, CopyTakesFormatsZeroAndOneOnly) {
    // Formats 2 and 3 are refused, and the destination is then compared byte for byte with its
    // earlier contents.
    for (const int format : {0, 1, 2, 3}) {
        Picture src(5, 4, 4, format);
        src.Pattern(1);
        // Source 5x4 and destination 3x6 overlap in 3 columns (12 bytes) of 4 rows; rows 4 and 5
        // keep their zero fill.
        Picture dst(3, 6, 4);
        const auto before = dst.bytes;
        const bool copied = ImageOps().Copy(&src.view, &dst.view);
        EXPECT_EQ(copied, format <= 1) << "format " << format;
        if (!copied) {
            EXPECT_EQ(dst.bytes, before);
            continue;
        }
        for (int y = 0; y < 6; ++y) {
            if (y < 4) {
                EXPECT_EQ(std::memcmp(dst.At(0, y), src.At(0, y), 12), 0) << "row " << y;
            } else {
                EXPECT_EQ(dst.At(0, y)[0], 0) << "row " << y << " lies outside the overlap";
            }
        }
    }
    Picture any(2, 2, 4);
    EXPECT_FALSE(ImageOps().Copy(nullptr, &any.view));
    EXPECT_FALSE(ImageOps().Copy(&any.view, nullptr));
}

TEST(ImageOpsTest, CopyRectShrinksToBothImagesAndRefusesEmptyRectangles) {
    Picture src(6, 5, 4);
    src.Pattern(2);
    Picture dst(4, 4, 4);
    // The 10x10 rectangle is cut to what both images hold, so destination pixels (2..3, 1..3) take
    // source pixels (3..4, 1..3).
    ASSERT_TRUE(ImageOps().CopyRect(&src.view, 3, 1, 10, 10, &dst.view, 2, 1));
    // 3 columns remain in src from x = 3, 2 in dst from x = 2; 4 rows in src, 3 in dst.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 2 && y >= 1;
            const unsigned char* expected = inside ? src.At(3 + x - 2, 1 + y - 1) : nullptr;
            if (inside) {
                EXPECT_EQ(std::memcmp(dst.At(x, y), expected, 4), 0) << x << "," << y;
            } else {
                EXPECT_EQ(dst.At(x, y)[0], 0) << x << "," << y;
            }
        }
    }
    const auto before = dst.bytes;
    // Each refused call breaks one rule: a start at the image's width or height, a zero width, a
    // negative start, or a source in format 2; none of them writes.
    EXPECT_FALSE(ImageOps().CopyRect(&src.view, 6, 0, 2, 2, &dst.view, 0, 0)); // srcX = width
    EXPECT_FALSE(ImageOps().CopyRect(&src.view, 0, 0, 2, 2, &dst.view, 0, 4)); // dstY = height
    EXPECT_FALSE(ImageOps().CopyRect(&src.view, 0, 0, 0, 2, &dst.view, 0, 0));
    EXPECT_FALSE(ImageOps().CopyRect(&src.view, -1, 0, 2, 2, &dst.view, 0, 0));
    Picture wrongFormat(6, 5, 4, 2);
    EXPECT_FALSE(ImageOps().CopyRect(&wrongFormat.view, 0, 0, 2, 2, &dst.view, 0, 0));
    EXPECT_EQ(dst.bytes, before);
}

TEST(ImageOpsTest, ReplicateBorderOntoItselfRebuildsTheOuterBand) {
    for (const int bytesPerPixel : {4, 1}) {
        Picture image(10, 9, bytesPerPixel);
        image.Pattern(3);
        const Picture original = image;
        // Borders of 3 on a 10x9 image leave the interior columns 3..6 and rows 3..5; every pixel
        // outside it takes the nearest interior pixel, so (0, 8) takes (3, 5) and the interior
        // keeps its own bytes.
        ASSERT_TRUE(ImageOps().ReplicateBorder(&image.view, &image.view, 3, 3));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int sx = std::clamp(x, 3, 6);
                const int sy = std::clamp(y, 3, 5);
                // Read through original.bytes, because original.view still points at image's
                // bytes, which the call has just rewritten.
                const unsigned char* expected =
                    original.bytes.data() + sy * original.view.rowBytes + sx * bytesPerPixel;
                ASSERT_EQ(std::memcmp(image.At(x, y), expected, size_t(bytesPerPixel)), 0)
                    << x << "," << y;
            }
        }
    }
}

TEST(ImageOpsTest, ReplicateBorderBuildsALargerImageAroundTheInterior) {
    // Source 7 x 6 with borders 2 (columns) and 1 (row): its interior is columns 2..4 and
    // rows 1..4. Byte c of source pixel (x, y) is 10x + y + 60c.
    for (const int bytesPerPixel : {4, 1}) {
        Picture src(7, 6, bytesPerPixel, 0, 4);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                for (int c = 0; c < bytesPerPixel; ++c)
                    src.At(x, y)[c] = static_cast<unsigned char>(10 * x + y + 60 * c);
        // The destination is larger than the source and its 12 padding bytes per row are filled
        // with 255.
        Picture dst(9, 8, bytesPerPixel, 0, 12, 255);
        ASSERT_TRUE(ImageOps().ReplicateBorder(&src.view, &dst.view, 2, 1));

        struct Probe {
            int dstX, dstY, srcX, srcY;
        };
        // The probes show that destination (x, y) takes source (clamp(x, 2, 4), clamp(y, 1, 4)):
        // the interior keeps its coordinates, and (8, 3) takes (4, 3).
        const Probe probes[] = {
            {0, 0, 2, 1}, {8, 0, 4, 1}, {0, 7, 2, 4}, {8, 7, 4, 4}, // corners
            {3, 0, 3, 1}, {3, 7, 3, 4}, {0, 3, 2, 3}, {8, 3, 4, 3}, // edges
            {1, 2, 2, 2}, {5, 5, 4, 4}, {6, 2, 4, 2},               // inside the border bands
            {2, 1, 2, 1}, {3, 2, 3, 2}, {4, 4, 4, 4},               // the copied interior
        };
        for (const Probe& p : probes) {
            for (int c = 0; c < bytesPerPixel; ++c) {
                ASSERT_EQ(dst.At(p.dstX, p.dstY)[c], src.At(p.srcX, p.srcY)[c])
                    << bytesPerPixel << " bytes, " << p.dstX << "," << p.dstY;
            }
        }
        // At(8, 7) plus one pixel is the first padding byte after the last pixel of the last row.
        EXPECT_EQ(dst.At(8, 7)[bytesPerPixel], 255) << "the row padding is not written";
    }
}

TEST(ImageOpsTest, ReplicateBorderRefusals) {
    Picture four(8, 8, 4);
    Picture one(8, 8, 1);
    Picture three(8, 8, 3);
    Picture formatThree(8, 8, 4, 3);
    const auto before = four.bytes;
    // Refused in turn: 4-byte to 1-byte pixels, 3-byte pixels, format 3, a column border of 4 that
    // leaves an 8-wide image no interior, a negative border and a null source.
    EXPECT_FALSE(ImageOps().ReplicateBorder(&four.view, &one.view, 1, 1));
    EXPECT_FALSE(ImageOps().ReplicateBorder(&three.view, &three.view, 1, 1));
    EXPECT_FALSE(ImageOps().ReplicateBorder(&formatThree.view, &four.view, 1, 1));
    EXPECT_FALSE(ImageOps().ReplicateBorder(&four.view, &four.view, 4, 1)); // no interior
    EXPECT_FALSE(ImageOps().ReplicateBorder(&four.view, &four.view, -1, 1));
    EXPECT_FALSE(ImageOps().ReplicateBorder(nullptr, &four.view, 1, 1));
    EXPECT_EQ(four.bytes, before);
}

TEST(ImageOpsTest, SetChannelWritesOneByteOfEachPixel) {
    Picture image(3, 2, 4);
    image.Pattern(4);
    const Picture original = image;
    // Only byte 3 of each pixel becomes 0; the 8 padding bytes of each 20-byte row fall outside
    // inRow < 12 and stay as they were.
    ASSERT_TRUE(ImageOps().SetChannel(&image.view, 3, 0));
    for (size_t i = 0; i < image.bytes.size(); ++i) {
        const size_t inRow = i % size_t(image.view.rowBytes);
        const bool alpha = inRow < 12 && inRow % 4 == 3;
        EXPECT_EQ(image.bytes[i], alpha ? 0 : original.bytes[i]) << "byte " << i;
    }
    Picture rgb(3, 2, 3);
    // SetChannel is refused for 3-byte pixels, for a channel outside 0..3 and for a null image.
    EXPECT_FALSE(ImageOps().SetChannel(&rgb.view, 0, 9));
    EXPECT_FALSE(ImageOps().SetChannel(&image.view, 4, 9)); // beyond the pixel
    EXPECT_FALSE(ImageOps().SetChannel(&image.view, -1, 9));
    EXPECT_FALSE(ImageOps().SetChannel(nullptr, 0, 9));
}

TEST(ImageOpsTest, ByteReversalAndSwapByteOrder) {
    // A pad of 0 gives one 8-byte row of two identical pixels.
    Picture src(2, 1, 4, 0, 0);
    const unsigned char pixel[4] = {10, 20, 30, 40};
    std::memcpy(src.At(0, 0), pixel, 4);
    std::memcpy(src.At(1, 0), pixel, 4);
    Picture dst(2, 1, 4, 0, 0);
    ASSERT_TRUE(ImageOps().SwapByteOrder(&src.view, &dst.view));
    const unsigned char reversed[4] = {40, 30, 20, 10};
    EXPECT_EQ(std::memcmp(dst.At(1, 0), reversed, 4), 0);

    // In place the whole pixel is read first, so the reversal is still a reversal.
    ASSERT_TRUE(ImageOps::ReverseBytes(&src.view, &src.view));
    EXPECT_EQ(std::memcmp(src.At(0, 0), reversed, 4), 0);

    Picture formatOne(2, 1, 4, 1, 0);
    EXPECT_FALSE(ImageOps().SwapByteOrder(&formatOne.view, &dst.view));
    ImageBuffer empty;
    // A default ImageBuffer has no pixels, and either argument being empty is refused; a format 1
    // source is refused as well.
    EXPECT_FALSE(ImageOps::ReverseBytes(&empty, &dst.view));
    EXPECT_FALSE(ImageOps().SwapByteOrder(&src.view, &empty));
}

TEST(ImageOpsTest, RgbAndBgraConversions) {
    Picture rgb(2, 2, 3);
    const unsigned char rgbPixel[3] = {1, 2, 3};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::memcpy(rgb.At(x, y), rgbPixel, 3);
        }
    }
    // The 3x1 destination overlaps the 2x2 source in 2x1 pixels, and the last argument, 255,
    // becomes each written pixel's fourth byte.
    Picture bgra(3, 1, 4, 0, 8, 9);
    ASSERT_TRUE(ImageOps().RgbToBgra(&rgb.view, &bgra.view, 255));
    const unsigned char bgraPixel[4] = {3, 2, 1, 255};
    EXPECT_EQ(std::memcmp(bgra.At(0, 0), bgraPixel, 4), 0);
    EXPECT_EQ(std::memcmp(bgra.At(1, 0), bgraPixel, 4), 0);
    EXPECT_EQ(bgra.At(2, 0)[0], 9) << "outside the overlap";

    Picture back(2, 2, 3, 0, 8, 7);
    // Converting back, the 2x2 target overlaps the 3x1 source only in row 0, so row 1 keeps its
    // fill 7.
    ASSERT_TRUE(ImageOps().BgraToRgb(&bgra.view, &back.view));
    EXPECT_EQ(std::memcmp(back.At(1, 0), rgbPixel, 3), 0);
    EXPECT_EQ(back.At(0, 1)[0], 7) << "outside the overlap";
}

TEST(ImageOpsTest, Yuv422ConversionsWorkOnTheOverlap) {
    // Two bytes per pixel and a pad of 4 give 12-byte rows; each row repeats the 4-byte pair twice
    // over pixels 0..3.
    Picture video(4, 2, 2, 0, 4);
    for (int y = 0; y < 2; ++y) {
        const unsigned char pair[4] = {235, 128, 16, 128}; // white, black
        std::memcpy(video.At(0, y), pair, 4);
        std::memcpy(video.At(2, y), pair, 4);
    }
    Picture rgb(3, 3, 3, 0, 8, 5);
    // The 3x3 target overlaps the 4x2 source in 3x2 pixels; green reads 255, 0, 255 across row 1,
    // following the white and black pixels.
    ASSERT_TRUE(ImageOps().Yuv422ToRgb(&video.view, &rgb.view));
    EXPECT_EQ(rgb.At(0, 1)[1], 255);
    EXPECT_EQ(rgb.At(1, 1)[1], 0);
    EXPECT_EQ(rgb.At(2, 1)[1], 255);
    EXPECT_EQ(rgb.At(0, 2)[0], 5) << "row 2 lies outside the overlap";

    Picture again(4, 2, 2, 0, 4, 3);
    // The way back overlaps 3x2 again: the first bytes of pixels 0 and 1 come back as 235 and 16,
    // and column 3 keeps its fill 3.
    ASSERT_TRUE(ImageOps().RgbToYuv422(&rgb.view, &again.view));
    EXPECT_EQ(again.At(0, 0)[0], 235);
    EXPECT_EQ(again.At(1, 0)[0], 16);
    EXPECT_EQ(again.At(3, 0)[0], 3) << "column 3 lies outside the overlap";
    ImageBuffer empty;
    EXPECT_FALSE(ImageOps().Yuv422ToRgb(&empty, &rgb.view));
}

TEST(ImageOpsTest, WarpOfAFormatOneSourceAnswersTrueAndDrawsNothing) {
    Picture src(4, 4, 4, 1, 0, 200);
    Picture dst(8, 8, 4, 0, 0, 0);
    const double quad[4][2] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    // A format 1 source yields true, yet the destination is left all zero, as the sum at 449
    // confirms.
    EXPECT_TRUE(ImageOps().Warp(&src.view, &dst.view, quad, ipp::WarpLinear | ipp::WarpSmoothEdge));
    // The quadrilateral is checked before the format: three corners on one line are refused.
    const double collinear[4][2] = {{1, 1}, {3, 1}, {6, 1}, {1, 6}};
    EXPECT_FALSE(ImageOps().Warp(&src.view, &dst.view, collinear, ipp::WarpLinear));
    // A zero sum of unsigned bytes means every destination byte is still 0.
    EXPECT_EQ(std::accumulate(dst.bytes.begin(), dst.bytes.end(), 0), 0);
}

TEST(ImageOpsTest, WarpDrawsInsideTheQuadAndRefusesBadQuads) {
    Picture src(4, 4, 4, 0, 0);
    src.Pattern(6); // distinct pixels, so a turned or mirrored copy shows
    Picture dst(8, 8, 4, 0, 0, 0);
    // The corner pixels land on (2, 2) .. (5, 5): the source is copied unchanged, shifted.
    const double identity[4][2] = {{2, 2}, {5, 2}, {5, 5}, {2, 5}};
    // The corners of the 4x4 source map onto (2, 2)..(5, 5), one destination pixel per source
    // pixel, so each pixel moves by 2 and everything outside stays 0.
    ASSERT_TRUE(ImageOps().Warp(&src.view, &dst.view, identity, ipp::WarpLinear));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            const unsigned char none[4] = {0, 0, 0, 0};
            const unsigned char* expected = inside ? src.At(x - 2, y - 2) : none;
            ASSERT_EQ(std::memcmp(dst.At(x, y), expected, 4), 0) << x << "," << y;
        }
    }

    Picture clean(8, 8, 4, 0, 0, 0);
    // The corners go (1,1), (6,6), (6,1), (1,6), so the edges from (1,1) to (6,6) and from (6,1)
    // to (1,6) cross.
    const double bowTie[4][2] = {{1, 1}, {6, 6}, {6, 1}, {1, 6}};
    EXPECT_FALSE(ImageOps().Warp(&src.view, &clean.view, bowTie, ipp::WarpLinear));
    EXPECT_FALSE(ImageOps().Warp(&src.view, &clean.view, nullptr, ipp::WarpLinear));
    EXPECT_EQ(std::accumulate(clean.bytes.begin(), clean.bytes.end(), 0), 0);
}

// The glow's filters reach beyond their region; the operation refuses a region whose reach
// leaves the source (the kernel itself cannot see the image's edges) and writes nothing.
TEST(ImageOpsTest, FiltersCheckTheirReachAndWriteOnlyTheirRegion) {
    const int taps[3] = {1, 2, 1}; // anchor 1: one pixel of reach on each side
    // The taps {1, 2, 1} with anchor 1 and the 4 that the expected value at 498 divides by.
    const FilterKernel tent{taps, 3, 1, 4};
    Picture src(6, 5, 4);
    src.Pattern(3);
    for (const bool column : {true, false}) {
        Picture dst(6, 5, 4, 0, 8, 9);
        // The region is given at the same coordinates in source and destination.
        const auto run = [&](int x, int y, int w, int h) {
            return column ? ImageOps().FilterColumn(&src.view, x, y, &dst.view, x, y, w, h, tent)
                          : ImageOps().FilterRow(&src.view, x, y, &dst.view, x, y, w, h, tent);
        };
        // Touching the edge along the filtered axis needs a pixel that is not there.
        EXPECT_FALSE(column ? run(0, 0, 6, 4) : run(0, 0, 5, 5));
        // Column rows 1..4 need row 5 of a 5-row image; row columns 1..5 need column 6 of a 6-wide
        // image.
        EXPECT_FALSE(column ? run(0, 1, 6, 4) : run(1, 0, 5, 5));
        EXPECT_TRUE(std::all_of(dst.bytes.begin(), dst.bytes.end(),
                                [](unsigned char b) { return b == 9; }));
        // These regions keep the one-pixel reach inside the source while still covering its whole
        // other axis.
        ASSERT_TRUE(column ? run(0, 1, 6, 3) : run(1, 0, 4, 5));
        // Blue of a region pixel: (p[-1] + 2 p[0] + p[+1] + 2) / 4; alpha kept; the pixels
        // outside the region untouched.
        const int x = column ? 2 : 1, y = column ? 1 : 2;
        const int dx = column ? 0 : 1, dy = column ? 1 : 0;
        // Adding 2, half the divisor, rounds to nearest: sums 5 and 6 give 1 and 2.
        const int expected =
            (src.At(x - dx, y - dy)[0] + 2 * src.At(x, y)[0] + src.At(x + dx, y + dy)[0] + 2) / 4;
        EXPECT_EQ(dst.At(x, y)[0], expected) << column;
        // Byte 3 keeps the destination's marker 9, so the filter leaves that channel unwritten.
        EXPECT_EQ(dst.At(x, y)[3], 9) << column;
        EXPECT_EQ(dst.At(0, 0)[0], 9) << column;
    }
}

// The replicating column filter reads only its rows, however far the region and the
// kernel's reach lie beyond them, and refuses rows or a region that leave their images.
TEST(ImageOpsTest, FilterColumnReplicateReadsOnlyItsRows) {
    const int taps[3] = {1, 2, 1};
    const FilterKernel tent{taps, 3, 1, 4};
    Picture src(5, 6, 4);
    src.Pattern(4);
    // Rows 2 and 3 only; the region's rows 0..4 lie above, on and below them.
    Picture dst(5, 5, 4, 0, 8, 9);
    ASSERT_TRUE(
        ImageOps().FilterColumnReplicate(&src.view, 1, 0, 2, 2, &dst.view, 0, 0, 3, 5, tent));
    for (int y = 0; y < 5; ++y) {
        // Rows above 2 read row 2 and rows below 3 read row 3, both for the region and for the
        // kernel's reach.
        const auto row = [&](int r) { return src.At(1, std::clamp(r, 2, 3)); };
        const int expected = (row(y - 1)[0] + 2 * row(y)[0] + row(y + 1)[0] + 2) / 4;
        EXPECT_EQ(dst.At(0, y)[0], expected) << y;
        EXPECT_EQ(dst.At(0, y)[3], 9) << y;
        EXPECT_EQ(dst.At(3, y)[0], 9) << y; // outside the region
    }
    Picture clean(5, 5, 4, 0, 8, 9);
    // Each refused case breaks exactly one limit listed beside it, and nothing may be written.
    const auto refused = [&](int srcX, int first, int rows, int dstY, int width) {
        return !ImageOps().FilterColumnReplicate(&src.view, srcX, -100, first, rows, &clean.view, 0,
                                                 dstY, width, 3, tent);
    };
    EXPECT_TRUE(refused(0, 5, 2, 0, 3));  // rows beyond the image
    EXPECT_TRUE(refused(0, -1, 2, 0, 3)); // rows before it
    EXPECT_TRUE(refused(0, 2, 0, 0, 3));  // no rows
    EXPECT_TRUE(refused(3, 2, 2, 0, 3));  // columns beyond it
    EXPECT_TRUE(refused(0, 2, 2, 3, 3));  // a region leaving the destination
    // An INT32_MIN region row is refused even though the rows read are valid.
    EXPECT_FALSE(ImageOps().FilterColumnReplicate(&src.view, 0, INT32_MIN, 2, 2, &clean.view, 0, 0,
                                                  3, 3, tent)); // a region row out of range
    EXPECT_TRUE(std::all_of(clean.bytes.begin(), clean.bytes.end(),
                            [](unsigned char b) { return b == 9; }));
}

TEST(ImageOpsTest, ReplicateAroundCopiesTheRegionsEdgeOutwards) {
    Picture image(5, 4, 4);
    image.Pattern(1);
    const std::vector<unsigned char> before = image.bytes;
    // The kept region is columns 1..2 and rows 1..2; every other pixel takes its nearest region
    // pixel, so (4, 3) takes (2, 2).
    ASSERT_TRUE(ImageOps().ReplicateAround(&image.view, 1, 1, 2, 2));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const int nx = std::clamp(x, 1, 2), ny = std::clamp(y, 1, 2);
            const size_t from = size_t(ny) * image.view.rowBytes + size_t(nx) * 4;
            ASSERT_EQ(std::memcmp(image.At(x, y), before.data() + from, 4), 0) << x << "," << y;
        }
    }
    // Columns 4..5 leave a 5-wide image.
    EXPECT_FALSE(ImageOps().ReplicateAround(&image.view, 4, 1, 2, 2)); // beyond the image
}

TEST(ImageOpsTest, ResizeScalesTheWholeSourceOntoTheWholeDestination) {
    Picture src(4, 2, 4);
    src.Pattern(2);
    Picture dst(8, 4, 4);
    // A 4x2 source on an 8x4 destination doubles both axes, so destination (7, 3) takes source (3,
    // 1) and (0, 0) takes (0, 0).
    ASSERT_TRUE(ImageOps().Resize(&src.view, &dst.view, 1)); // nearest neighbour
    EXPECT_EQ(std::memcmp(dst.At(7, 3), src.At(3, 1), 4), 0);
    EXPECT_EQ(std::memcmp(dst.At(0, 0), src.At(0, 0), 4), 0);
    // A 0x0 picture still has an 8-byte step but no bytes, and the resize refuses it.
    Picture empty(0, 0, 4);
    EXPECT_FALSE(ImageOps().Resize(&empty.view, &dst.view, 1));
}

} // namespace
} // namespace veltrane
