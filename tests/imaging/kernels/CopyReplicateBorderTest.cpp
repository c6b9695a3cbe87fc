/*
 * Tests the replicate-border copy for 1- and 4-byte pixels. Each call writes a region into a
 * larger whole image with its corner at (left, top) and fills the band around it with the nearest
 * region pixel. The tests check every pixel of the result against a clamp of its coordinates,
 * check the in-place form the glow uses, and check that bad arguments are refused. In every case,
 * nothing outside the whole image may be written; KernelTestImage supplies the seeded, padded
 * images and that outside check.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/CopyReplicateBorder.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelTestImage.h"

#include <algorithm>
#include <cstring>

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

using BorderFunction = int (*)(const unsigned char*, int, IppiSize, unsigned char*, int, IppiSize,
                               int, int);

// One layout: the region's size, the whole image's size, and the region's offset inside it.
struct BorderCase {
    IppiSize region;
    IppiSize whole;
    int top;
    int left;
};

// Border widths of 0, uneven borders, one-pixel regions and a region filling the width.
const BorderCase kCases[] = {
    {{1, 1}, {1, 1}, 0, 0}, {{1, 1}, {5, 4}, 2, 3}, {{4, 3}, {10, 9}, 3, 3},
    {{6, 2}, {7, 2}, 0, 0}, {{6, 2}, {9, 8}, 5, 1}, {{3, 5}, {3, 11}, 2, 0},
};

// What the pixel at (x, y) of the result must hold: the region pixel nearest to it.
const unsigned char* Expected(const KernelTestImage& src, const BorderCase& c, int x, int y) {
    // Clamping each axis gives the nearest region pixel. For the case {4,3} in {10,9} at (3,3),
    // pixel (9,0) maps to region (clamp(6,0,3), clamp(-3,0,2)) = (3,0).
    return src.At(std::clamp(x - c.left, 0, c.region.width - 1),
                  std::clamp(y - c.top, 0, c.region.height - 1));
}

// Runs one copy function over every case, with source and destination given different padding so
// their steps differ.
void CheckOneLayout(BorderFunction copy, int pixelBytes) {
    uint32_t seed = 11;
    for (const BorderCase& c : kCases) {
        // The seed grows for each image, so no two images share contents.
        const KernelTestImage src(c.region.width, c.region.height, pixelBytes, 3, seed++);
        KernelTestImage dst(c.whole.width, c.whole.height, pixelBytes, 5, seed++);
        // A snapshot of every byte, padding included, which OutsideUnchanged compares against
        // after the copy.
        const auto before = dst.Bytes();
        ASSERT_EQ(
            copy(src.Data(), src.Step(), c.region, dst.Data(), dst.Step(), c.whole, c.top, c.left),
            ippStsNoErr);
        for (int y = 0; y < c.whole.height; ++y) {
            for (int x = 0; x < c.whole.width; ++x) {
                ASSERT_EQ(std::memcmp(dst.At(x, y), Expected(src, c, x, y), pixelBytes), 0)
                    << "pixel " << x << "," << y;
            }
        }
        EXPECT_TRUE(dst.OutsideUnchanged(before, c.whole.width, c.whole.height));
    }
}

TEST(CopyReplicateBorderTest, FourBytePixelsTakeTheNearestRegionPixel) {
    CheckOneLayout(&ippiCopyReplicateBorder_8u_C4R_generic, 4);
}

TEST(CopyReplicateBorderTest, OneBytePixelsTakeTheNearestRegionPixel) {
    CheckOneLayout(&ippiCopyReplicateBorder_8u_C1R_generic, 1);
}

TEST(CopyReplicateBorderTest, InPlaceKeepsTheInteriorAndRebuildsTheBand) {
    // The glow's use: the interior of an image already sits where it belongs.
    for (const int pixelBytes : {1, 4}) {
        const BorderFunction copy = pixelBytes == 4 ? &ippiCopyReplicateBorder_8u_C4R_generic
                                                    : &ippiCopyReplicateBorder_8u_C1R_generic;
        // An 11×9 image whose centre 5×3 block is the region: the source pointer is the image's
        // own pixel (3,3), with the same step.
        KernelTestImage image(11, 9, pixelBytes, 6, 21);
        // The original is kept because the copy overwrites the band being checked.
        const KernelTestImage original = image;
        const auto before = image.Bytes();
        const int border = 3;
        const IppiSize interior{11 - 2 * border, 9 - 2 * border};
        ASSERT_EQ(copy(image.At(border, border), image.Step(), interior, image.Data(), image.Step(),
                       {11, 9}, border, border),
                  ippStsNoErr);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 11; ++x) {
                // For example, x = 10 clamps to 7, the interior's last column, and x = 0 clamps to
                // 3.
                const int sx = std::clamp(x, border, 11 - border - 1);
                const int sy = std::clamp(y, border, 9 - border - 1);
                ASSERT_EQ(std::memcmp(image.At(x, y), original.At(sx, sy), pixelBytes), 0)
                    << "pixel " << x << "," << y << " of " << pixelBytes << "-byte pixels";
            }
        }
        EXPECT_TRUE(image.OutsideUnchanged(before, 11, 9));
    }
}

TEST(CopyReplicateBorderTest, RefusesBadArgumentsWithoutWriting) {
    const KernelTestImage src(4, 4, 4, 0, 31);
    KernelTestImage dst(8, 8, 4, 0, 32);
    const auto before = dst.Bytes();
    const auto copy = [&](const unsigned char* s, int sStep, IppiSize region, unsigned char* d,
                          int dStep, IppiSize whole, int top, int left) {
        return ippiCopyReplicateBorder_8u_C4R_generic(s, sStep, region, d, dStep, whole, top, left);
    };
    const int ss = src.Step();
    const int ds = dst.Step();
    EXPECT_EQ(copy(nullptr, ss, {4, 4}, dst.Data(), ds, {8, 8}, 2, 2), ippStsNullPtrErr);
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, nullptr, ds, {8, 8}, 2, 2), ippStsNullPtrErr);
    EXPECT_EQ(copy(src.Data(), ss, {0, 4}, dst.Data(), ds, {8, 8}, 2, 2), ippStsSizeErr);
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, dst.Data(), ds, {8, 0}, 2, 2), ippStsSizeErr);
    // A negative offset is refused, and so is one that pushes the region past the whole image:
    // left 5 + width 4 = 9 > 8, and likewise top 5.
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, dst.Data(), ds, {8, 8}, -1, 2), ippStsSizeErr);
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, dst.Data(), ds, {8, 8}, 2, 5), ippStsSizeErr);
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, dst.Data(), ds, {8, 8}, 5, 2), ippStsSizeErr);
    // A step of 15 is shorter than the 16 bytes of a 4-pixel row, and 31 is shorter than the
    // destination's 32.
    EXPECT_EQ(copy(src.Data(), 15, {4, 4}, dst.Data(), ds, {8, 8}, 2, 2), ippStsStepErr);
    EXPECT_EQ(copy(src.Data(), ss, {4, 4}, dst.Data(), 31, {8, 8}, 2, 2), ippStsStepErr);
    // None of the refused calls wrote to the destination.
    EXPECT_EQ(dst.Bytes(), before);
}

} // namespace
} // namespace veltrane::ipp
