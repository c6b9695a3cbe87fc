/*
 * Tests how RenderTarget writes into a caller's pixel image: Fill paints every pixel one colour,
 * DrawImage copies a source from the top-left corner and pads any uncovered area, and WarpImage
 * maps a source onto a quad. Each test wraps a test::PixelImage in a target, calls one method and
 * reads the pixels back through the image. Colours are packed as 0x00BBGGRR and land in memory as
 * blue, green, red, alpha.
 */
#include "render3d/RenderTarget.h"

#include <gtest/gtest.h>

#include "render3d/PixelImage.h"

namespace veltrane {
namespace {

using test::Bgra;
using test::PixelImage;

// The target shares the frame's pixel memory, so whatever the target writes shows up in frame.At;
// tests may shrink width or height afterwards to get an empty target over real pixels.
RenderTarget TargetOn(PixelImage& frame) {
    RenderTarget target;
    target.image = frame.view;
    target.width = frame.width();
    target.height = frame.height();
    return target;
}

// One Fill case: the packed colour, the alpha flag, and the single pixel every position must hold
// afterwards.
struct FillCase {
    uint32_t colour; // 0x00BBGGRR
    bool clearAlpha;
    Bgra expected; // from a starting pixel of (1, 2, 3, 200)
};

class RenderTargetFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RenderTargetFill, WritesColourAndAlphaAsAsked) {
    const FillCase& c = GetParam();
    PixelImage frame(5, 3);
    // Alpha 200 in the starting pixel makes it visible whether Fill kept the old alpha or cleared
    // it.
    frame.FillWith({1, 2, 3, 200});
    RenderTarget target = TargetOn(frame);
    target.Fill(c.colour, c.clearAlpha);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(frame.At(x, y), c.expected) << x << "," << y;
    // The fill must stay inside width by height and leave the image's padding untouched.
    EXPECT_TRUE(frame.PaddingIntact());
}

INSTANTIATE_TEST_SUITE_P(Colours, RenderTargetFill,
                         ::testing::Values(
                             // Black clears alpha too, whatever clearAlpha says.
                             FillCase{0x000000, false, {0, 0, 0, 0}},
                             FillCase{0x000000, true, {0, 0, 0, 0}},
                             // Red is byte 0 of the colour and lands in byte 2; alpha is kept...
                             FillCase{0x0000FF, false, {0, 0, 255, 200}},
                             // ...unless clearAlpha is set.
                             FillCase{0x0000FF, true, {0, 0, 255, 0}},
                             FillCase{0x123456, false, {0x12, 0x34, 0x56, 200}},
                             // Only the low three bytes count as colour.
                             FillCase{0xFF000000u, false, {0, 0, 0, 0}},
                             FillCase{0xFF010000u, false, {1, 0, 0, 200}}));

// Each call is a black fill with alpha cleared, so any pixel it reached would become {0, 0, 0, 0};
// keeping 9s shows that a zero width and a zero height each stop it.
TEST(RenderTarget, FillOfAZeroSizedTargetTouchesNothing) {
    PixelImage frame(4, 2);
    frame.FillWith({9, 9, 9, 9});
    RenderTarget target = TargetOn(frame);
    target.width = 0;
    target.Fill(0x000000, true);
    target.width = 4;
    target.height = 0;
    target.Fill(0x000000, true);
    EXPECT_EQ(frame.At(0, 0), (Bgra{9, 9, 9, 9}));
}

// Pixels inside the 3 x 2 picture are copied unchanged, alpha included; every other pixel becomes
// the colour with alpha 0. For example, 0x332211 gives blue 0x33, green 0x22 and red 0x11.
TEST(RenderTarget, DrawImageSmallerThanTheFramePadsWithTheColourAtAlphaZero) {
    PixelImage frame(5, 4);
    frame.FillWith({7, 7, 7, 7});
    PixelImage picture(3, 2, 4);
    picture.Randomise(1);
    RenderTarget target = TargetOn(frame);
    target.DrawImage(picture.view, 0x332211); // red 0x11, green 0x22, blue 0x33
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Bgra expected = (x < 3 && y < 2) ? picture.At(x, y) : Bgra{0x33, 0x22, 0x11, 0};
            ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(frame.PaddingIntact());
}

// The 6 x 5 picture is clipped to the 4 x 3 frame, and nothing is padded; the colour argument has
// no effect here.
TEST(RenderTarget, DrawImageOfALargerImageCopiesItsTopLeftPart) {
    PixelImage frame(4, 3);
    PixelImage picture(6, 5);
    picture.Randomise(2);
    RenderTarget target = TargetOn(frame);
    target.DrawImage(picture.view, 0xFFFFFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(frame.At(x, y), picture.At(x, y));
    EXPECT_TRUE(frame.PaddingIntact());
}

// The source clips in x but is short in y, so row 0 is copied and rows 1 and 2 become black with
// alpha 0.
TEST(RenderTarget, DrawImageWiderButShorterMixesCopyAndPadding) {
    PixelImage frame(3, 3);
    PixelImage picture(5, 1);
    picture.Randomise(3);
    RenderTarget target = TargetOn(frame);
    target.DrawImage(picture.view, 0x000000);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(frame.At(x, 0), picture.At(x, 0));
        EXPECT_EQ(frame.At(x, 1), (Bgra{0, 0, 0, 0}));
        EXPECT_EQ(frame.At(x, 2), (Bgra{0, 0, 0, 0}));
    }
}

// A default ImageBuffer has no pixels; then a real picture meets a target whose height is 0.
TEST(RenderTarget, DrawImageWithoutPixelsOrOnAnEmptyTargetChangesNothing) {
    PixelImage frame(3, 2);
    frame.FillWith({5, 6, 7, 8});
    RenderTarget target = TargetOn(frame);
    target.DrawImage(ImageBuffer(), 0x123456);
    EXPECT_EQ(frame.At(2, 1), (Bgra{5, 6, 7, 8}));

    PixelImage picture(1, 1);
    target.height = 0;
    target.DrawImage(picture.view, 0x123456);
    EXPECT_EQ(frame.At(0, 0), (Bgra{5, 6, 7, 8}));
}

TEST(RenderTarget, DrawImageOfAnUnsupportedFormatLeavesTheFrameWhenItCoversIt) {
    // The full-size path goes through the image copy, which refuses format 2.
    PixelImage frame(2, 2);
    frame.FillWith({5, 6, 7, 8});
    PixelImage picture(2, 2, 0, 2);
    picture.FillWith({1, 1, 1, 1});
    RenderTarget target = TargetOn(frame);
    target.DrawImage(picture.view, 0);
    EXPECT_EQ(frame.At(1, 1), (Bgra{5, 6, 7, 8}));
}

// The source is null, so nothing may be drawn even though the quad covers the frame.
TEST(RenderTarget, WarpImageOfNoSourceDrawsNothing) {
    PixelImage frame(3, 3);
    frame.FillWith({5, 6, 7, 8});
    RenderTarget target = TargetOn(frame);
    const double quad[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    target.WarpImage(quad, nullptr, 0x80000002);
    EXPECT_EQ(frame.At(1, 1), (Bgra{5, 6, 7, 8}));
}

// The quad's corners are the centres of the 6 x 4 frame's corner pixels (x 0 to 5, y 0 to 3), so
// the warp maps the same-sized source pixel for pixel.
TEST(RenderTarget, WarpImageOntoTheFrameRectangleCopiesTheSource) {
    PixelImage frame(6, 4);
    PixelImage picture(6, 4);
    picture.Randomise(4);
    RenderTarget target = TargetOn(frame);
    const double quad[4][2] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
    target.WarpImage(quad, &picture.view, int32_t(0x80000002u));
    EXPECT_TRUE(frame.SamePixels(picture));
}

} // namespace
} // namespace veltrane
