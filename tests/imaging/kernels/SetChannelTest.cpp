/*
 * Tests ippiSet_8u_C4CR_generic, which writes one value into a single byte of every four-byte
 * pixel in a region. The channel is chosen by offsetting the data pointer. The tests check that
 * only that byte changes, and that bad arguments are refused without any write.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelTestImage.h"
#include "imaging/kernels/SetChannel.h"

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

TEST(SetChannelTest, WritesOnlyTheChosenByteOfEveryPixel) {
    for (int channel = 0; channel < 4; ++channel) {
        KernelTestImage image(7, 3, 4, 5, 40 + channel);
        // A full copy keeps the old values of the three untouched bytes of each pixel.
        const KernelTestImage original = image;
        const auto before = image.Bytes();
        // Offsetting the pointer by `channel` selects the byte; the step and size still describe
        // whole pixels.
        ASSERT_EQ(ippiSet_8u_C4CR_generic(0xA5, image.Data() + channel, image.Step(), {7, 3}),
                  ippStsNoErr);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int expected = c == channel ? 0xA5 : original.At(x, y)[c];
                    ASSERT_EQ(image.At(x, y)[c], expected) << x << "," << y << " byte " << c;
                }
            }
        }
        // Padding (5 bytes per row) and guards must also stay as they were.
        EXPECT_TRUE(image.OutsideUnchanged(before, 7, 3));
    }
}

TEST(SetChannelTest, RefusesBadArgumentsWithoutWriting) {
    KernelTestImage image(4, 2, 4, 0, 50);
    const auto before = image.Bytes();
    EXPECT_EQ(ippiSet_8u_C4CR_generic(1, nullptr, image.Step(), {4, 2}), ippStsNullPtrErr);
    EXPECT_EQ(ippiSet_8u_C4CR_generic(1, image.Data(), image.Step(), {0, 2}), ippStsSizeErr);
    EXPECT_EQ(ippiSet_8u_C4CR_generic(1, image.Data(), image.Step(), {4, 0}), ippStsSizeErr);
    // A step of 12 is shorter than one row of four pixels (16 bytes).
    EXPECT_EQ(ippiSet_8u_C4CR_generic(1, image.Data(), 12, {4, 2}), ippStsStepErr);
    EXPECT_EQ(image.Bytes(), before);
}

} // namespace
} // namespace veltrane::ipp
