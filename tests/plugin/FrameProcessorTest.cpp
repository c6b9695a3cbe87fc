/*
 * These tests exercise FrameProcessor's copy, byte swap, channel write, resize and 4:2:2
 * conversions on small frames. Input comes from 4-byte TestFrame frames and the two-byte-per-pixel
 * VideoFrame below. Each test gets a fresh processor from the fixture, and the fixture requires it
 * to end holding exactly one reference. The 4:2:2-to-BGRA conversion keeps a buffer between calls,
 * exposed as Intermediate(). Later tests check that this buffer grows one dimension at a time and
 * that pixels from an earlier call never reach a later destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "plugin/D3DVeltrane.h"
#include "plugin/FrameProcessor.h"
#include "support/TestFrame.h"

namespace veltrane {
namespace {

// A 4:2:2 frame: two bytes per pixel, Y Cb Y Cr per pixel pair.
struct VideoFrame {
    // pixels is declared before desc, so pixels.data() already points at the allocated buffer when
    // desc is built. A copied VideoFrame would keep a desc that points into the original's vector.
    VideoFrame(int width, int height)
        : pixels(static_cast<size_t>(width) * 2 * height),
          desc{pixels.data(), width, height, width * 2, 2, 0, 0, 0} {}
    std::vector<uint8_t> pixels;
    FrameDesc desc;
};

class FrameProcessorTest : public ::testing::Test {
protected:
    // The processor starts with a count of one. TearDown's check fails if a test leaves an extra
    // reference or releases it early.
    FrameProcessor* processor = new FrameProcessor();
    void TearDown() override { EXPECT_EQ(processor->Release(), 0u); }
};

TEST_F(FrameProcessorTest, TheLibraryHandsOutCountedProcessors) {
    IEffectLibrary* library = new D3DVeltrane();
    // The count is one on creation. The successful query raises it to two, so the releases answer
    // 1 and then 0. The failed query adds nothing.
    IFrameProcessor* created = library->CreateFrameProcessor();
    ASSERT_NE(created, nullptr);
    void* out = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IFrameProcessor, &out), S_OK);
    EXPECT_EQ(out, created);
    EXPECT_EQ(created->QueryInterface(IID_IVideoEffect, &out), E_NOINTERFACE);
    EXPECT_EQ(created->Release(), 1u);
    EXPECT_EQ(created->Release(), 0u);
    library->Release();
}

TEST_F(FrameProcessorTest, NullFramesAreRefused) {
    test::TestFrame frame(4, 4);
    VideoFrame video(4, 4);
    EXPECT_FALSE(processor->Copy(nullptr, frame.desc()));
    EXPECT_FALSE(processor->Copy(frame.desc(), nullptr));
    EXPECT_FALSE(processor->Resize(nullptr, frame.desc(), 1));
    EXPECT_FALSE(processor->SwapByteOrder(frame.desc(), nullptr));
    EXPECT_FALSE(processor->Yuv422ToBgra(nullptr, frame.desc(), 255, 0));
    EXPECT_FALSE(processor->BgraToYuv422(frame.desc(), nullptr, 0));
    EXPECT_FALSE(processor->SetChannel(nullptr, 3, 0));
    // Resize also refuses frames without pixels.
    test::TestFrame empty(4, 4);
    // Only the pixel pointer is cleared and the sizes stay intact, so the refusal can come only
    // from the missing pixels.
    empty.desc()->data = nullptr;
    EXPECT_FALSE(processor->Resize(empty.desc(), frame.desc(), 1));
    EXPECT_FALSE(processor->Resize(frame.desc(), empty.desc(), 1));
}

TEST_F(FrameProcessorTest, FramesWithoutPixelsOrWithShortRowsAreRefused) {
    // Each case breaks one frame of an otherwise good call; nothing may be written.
    enum Side { Source, Destination };
    struct Case {
        const char* what;
        Side side;
        int rowBytes; // 0: keep the frame's own
        bool nullPixels;
    };
    // For the 4-pixel frames a row needs 16 BGRA bytes or 8 video bytes, so 6 is short for both.
    // INT32_MIN is a row step that cannot be negated in an int.
    const Case cases[] = {
        {"short source rows", Source, 6, false},
        {"short destination rows", Destination, 6, false},
        {"INT_MIN row step", Destination, INT32_MIN, false},
        {"source without pixels", Source, 0, true},
        {"destination without pixels", Destination, 0, true},
    };
    for (const Case& c : cases) {
        // Fresh frames for each case, so a stray write in one case cannot be hidden by another.
        test::TestFrame bgra(4, 2);
        test::TestFrame out(4, 2);
        VideoFrame video(4, 2);
        bgra.Fill(5, 6, 7, 8);
        out.Fill(1, 1, 1, 1);
        std::fill(video.pixels.begin(), video.pixels.end(), 99);
        auto breakFrame = [&](FrameDesc* frame) {
            if (c.rowBytes != 0) {
                frame->rowBytes = c.rowBytes;
            }
            if (c.nullPixels) {
                frame->data = nullptr;
            }
        };
        // BGRA to BGRA operations.
        FrameDesc src = *bgra.desc();
        FrameDesc dst = *out.desc();
        // Only the local copies of the descriptors are broken. The frames' own descriptors stay
        // intact, so the checks below read real pixels.
        breakFrame(c.side == Source ? &src : &dst);
        EXPECT_FALSE(processor->Copy(&src, &dst)) << c.what;
        EXPECT_FALSE(processor->SwapByteOrder(&src, &dst)) << c.what;
        EXPECT_FALSE(processor->Resize(&src, &dst, 1)) << c.what;
        // SetChannel takes only one frame, so only the destination cases apply to it.
        if (c.side == Destination) {
            EXPECT_FALSE(processor->SetChannel(&dst, 0, 0)) << c.what;
        }
        // The last pixel still holds the 1,1,1,1 fill, so none of the calls above wrote into the
        // destination.
        EXPECT_EQ(out.Bgra(3, 1), 0x01010101u) << c.what;
        // Video to BGRA and back.
        FrameDesc videoDesc = video.desc;
        FrameDesc bgraDesc = *bgra.desc();
        FrameDesc outDesc = *out.desc();
        breakFrame(c.side == Source ? &videoDesc : &outDesc);
        EXPECT_FALSE(processor->Yuv422ToBgra(&videoDesc, &outDesc, 255, 0)) << c.what;
        EXPECT_EQ(out.Bgra(3, 1), 0x01010101u) << c.what;
        videoDesc = video.desc;
        breakFrame(c.side == Source ? &bgraDesc : &videoDesc);
        EXPECT_FALSE(processor->BgraToYuv422(&bgraDesc, &videoDesc, 0)) << c.what;
        EXPECT_EQ(video.pixels[0], 99) << c.what;
    }
}

// Only the overlap is written, 4 wide by 3 high. Source columns 4 and 5 are dropped, and
// destination rows 3 and 4 keep the 9s. The differing format codes 2 and 5 do not stop the copy.
TEST_F(FrameProcessorTest, CopyIgnoresFormatCodesAndWritesOnlyTheOverlap) {
    test::TestFrame src(6, 3);
    test::TestFrame dst(4, 5, 8);
    src.FillPattern(1);
    dst.Fill(9, 9, 9, 9);
    src.desc()->format = 2;
    dst.desc()->format = 5;
    ASSERT_TRUE(processor->Copy(src.desc(), dst.desc()));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(dst.Bgra(x, y), y < 3 ? src.Bgra(x, y) : 0x09090909u) << x << "," << y;
        }
    }
}

TEST_F(FrameProcessorTest, SwapByteOrderReversesPixelsOfFormatZeroOnly) {
    test::TestFrame src(3, 2);
    test::TestFrame dst(3, 2);
    src.Fill(10, 20, 30, 40);
    ASSERT_TRUE(processor->SwapByteOrder(src.desc(), dst.desc()));
    EXPECT_EQ(dst.Bgra(2, 1), 0x0A141E28u); // bytes 40, 30, 20, 10
    // With any format other than 0 the swap is refused, and the zeroed destination shows nothing
    // was written.
    src.desc()->format = 1;
    dst.Fill(0, 0, 0, 0);
    EXPECT_FALSE(processor->SwapByteOrder(src.desc(), dst.desc()));
    EXPECT_EQ(dst.Bgra(0, 0), 0u);
}

TEST_F(FrameProcessorTest, SetChannelWritesOneByteOfFourBytePixels) {
    test::TestFrame frame(5, 3, 4);
    frame.Fill(1, 2, 3, 4);
    frame.FillPadding(0x77);
    ASSERT_TRUE(processor->SetChannel(frame.desc(), 3, 0));
    ASSERT_TRUE(processor->SetChannel(frame.desc(), 0, 200));
    // Channel 3 becomes 0 and channel 0 becomes 200 (0xC8). The bytes C8 02 03 00 read
    // little-endian as 0x000302C8.
    EXPECT_EQ(frame.Bgra(4, 2), 0x000302C8u);
    EXPECT_TRUE(frame.PaddingIs(0x77));
    // Three-byte pixels are refused.
    frame.desc()->bytesPerPixel = 3;
    EXPECT_FALSE(processor->SetChannel(frame.desc(), 1, 0));
}

TEST_F(FrameProcessorTest, ResizingAConstantPictureGivesTheConstantInEveryMode) {
    // Modes 7 and -3 are also accepted, and every mode must reproduce the constant exactly.
    for (int mode : {0, 1, 2, 7, -3}) {
        test::TestFrame src(37, 23);
        test::TestFrame dst(16, 41, 12);
        src.Fill(12, 34, 56, 78);
        dst.FillPadding(0xEE);
        ASSERT_TRUE(processor->Resize(src.desc(), dst.desc(), mode)) << mode;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The fill bytes 12, 34, 56 and 78 are 0x0C, 0x22, 0x38 and 0x4E, which read as
                // 0x4E38220C.
                ASSERT_EQ(dst.Bgra(x, y), 0x4E38220Cu) << mode << " " << x << "," << y;
            }
        }
        // Untouched padding shows that each row is written only across its pixels.
        EXPECT_TRUE(dst.PaddingIs(0xEE));
    }
}

TEST_F(FrameProcessorTest, HalvingWithLinearInterpolationAveragesPixelPairs) {
    // A 2x downscale samples at source x = 2 dx + 0.5: the mean of each 2x2 block, and
    // mode 7 falls back to the same linear interpolation. Nearest takes the block's
    // bottom-right pixel (centre (2 dx + 1, 2 dy + 1)).
    test::TestFrame src(4, 2);
    const uint8_t values[2][4] = {{0, 100, 200, 40}, {20, 120, 60, 80}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = src.At(x, y);
            p[0] = p[1] = p[2] = values[y][x];
            p[3] = 255;
        }
    }
    struct Case {
        int mode;
        uint8_t left;
        uint8_t right;
    };
    // Worked values: the left block 0, 100, 20, 120 averages to 60, and the right block 200, 40,
    // 60, 80 averages to 95. Nearest picks row 1 at x 1 and x 3, giving 120 and 80.
    const Case cases[] = {{1, 60, 95}, {7, 60, 95}, {0, 120, 80}};
    for (const Case& c : cases) {
        test::TestFrame dst(2, 1);
        ASSERT_TRUE(processor->Resize(src.desc(), dst.desc(), c.mode));
        EXPECT_EQ(dst.At(0, 0)[1], c.left) << c.mode;
        EXPECT_EQ(dst.At(1, 0)[1], c.right) << c.mode;
        EXPECT_EQ(dst.At(1, 0)[3], 255);
    }
}

TEST_F(FrameProcessorTest, VideoRoundTripOfGreysIsExact) {
    // The greys include both ends of the range, where any clipping or offset error in the
    // conversions would show.
    for (uint8_t grey : {uint8_t(0), uint8_t(128), uint8_t(255)}) {
        test::TestFrame bgra(8, 2);
        test::TestFrame back(8, 2);
        VideoFrame video(8, 2);
        bgra.Fill(grey, grey, grey, 255);
        ASSERT_TRUE(processor->BgraToYuv422(bgra.desc(), &video.desc, 0));
        ASSERT_TRUE(processor->Yuv422ToBgra(&video.desc, back.desc(), 255, 0));
        EXPECT_TRUE(back.SameAs(bgra)) << int(grey);
    }
}

TEST_F(FrameProcessorTest, VideoRoundTripOfASmoothPictureStaysWithinThreeLevels) {
    // Error budget per channel: Y is rounded to 1/219 of the range (at most 0.6 of a level
    // after the 298/256 gain), Cb and Cr to 1/224 (at most 1.0 level, through the 516/256
    // gain of blue), the pair shares the chroma of its mean colour (half the neighbours'
    // difference, at most 1 level here), and the result is rounded once more (0.5).
    const int width = 64;
    const int height = 8;
    test::TestFrame bgra(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bgra.At(x, y);
            // The gradients stay within 0..255 for every x and y, for example blue 30..156 and red
            // up to 174. Neighbouring pixels differ by at most 2 per channel, which keeps the
            // shared-chroma error within the budget above.
            p[0] = static_cast<uint8_t>(30 + x * 2);
            p[1] = static_cast<uint8_t>(200 - x * 2 + y);
            p[2] = static_cast<uint8_t>(90 + x + y * 3);
            p[3] = 255;
        }
    }
    VideoFrame video(width, height);
    test::TestFrame back(width, height);
    ASSERT_TRUE(processor->BgraToYuv422(bgra.desc(), &video.desc, 0));
    // The alpha passed here, 128, is written into every output pixel, as the check below requires.
    ASSERT_TRUE(processor->Yuv422ToBgra(&video.desc, back.desc(), 128, 0));
    int largest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                largest = std::max(largest, std::abs(int(bgra.At(x, y)[c]) - back.At(x, y)[c]));
            }
            ASSERT_EQ(back.At(x, y)[3], 128);
        }
    }
    EXPECT_LE(largest, 3);
}

TEST_F(FrameProcessorTest, TheIntermediateGrowsButNeverShrinks) {
    auto convert = [&](int width, int height) {
        VideoFrame video(width, height);
        test::TestFrame bgra(width, height);
        return processor->Yuv422ToBgra(&video.desc, bgra.desc(), 255, 0);
    };
    ASSERT_TRUE(convert(192, 108));
    const unsigned char* first = processor->Intermediate().data;
    ASSERT_TRUE(convert(72, 48));
    // The same pointer shows the buffer was reused and not reallocated.
    EXPECT_EQ(processor->Intermediate().data, first); // reused for the smaller frame
    ASSERT_TRUE(convert(204, 108));
    EXPECT_EQ(processor->Intermediate().width, 204);
    EXPECT_EQ(processor->Intermediate().height, 108);
    // Going from 204x108 to 100x200 keeps width 204 and raises height to 200, so each dimension
    // grows on its own.
    ASSERT_TRUE(convert(100, 200));
    EXPECT_EQ(processor->Intermediate().width, 204);
    EXPECT_EQ(processor->Intermediate().height, 200);
}

TEST_F(FrameProcessorTest, ToVideoConvertsOnlyWhereSourceAndDestinationOverlap) {
    // After a large conversion, a smaller source into a larger video frame: the video
    // frame beyond the source keeps its bytes.
    {
        // The scope frees these frames; only what the processor kept from the call outlives them.
        test::TestFrame big(32, 16);
        big.Fill(200, 10, 10, 255);
        VideoFrame out(32, 16);
        ASSERT_TRUE(processor->BgraToYuv422(big.desc(), &out.desc, 0));
    }
    test::TestFrame small(8, 4);
    small.Fill(0, 0, 0, 255);
    VideoFrame video(16, 8);
    std::fill(video.pixels.begin(), video.pixels.end(), 77);
    ASSERT_TRUE(processor->BgraToYuv422(small.desc(), &video.desc, 0));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16 * 2; ++x) {
            const uint8_t byte = video.pixels[size_t(y) * 32 + x];
            if (x < 16 && y < 4) {
                // The 8-pixel source covers the first 16 bytes of each of the first 4 rows. Black
                // is Y 16 in the even bytes and neutral chroma 128 in the odd bytes.
                EXPECT_EQ(byte, x % 2 == 0 ? 16 : 128) << x << "," << y; // black
            } else {
                EXPECT_EQ(byte, 77) << x << "," << y;
            }
        }
    }
}

TEST_F(FrameProcessorTest, ALargerDestinationReceivesOnlyTheSourcesPixels) {
    // A large conversion first leaves old pixels in the intermediate buffer; they must not
    // reach the destination of a later, smaller source.
    {
        VideoFrame big(32, 16);
        std::fill(big.pixels.begin(), big.pixels.end(), 200);
        test::TestFrame out(32, 16);
        ASSERT_TRUE(processor->Yuv422ToBgra(&big.desc, out.desc(), 255, 0));
    }
    VideoFrame small(8, 4);
    // Each two-byte step writes a Y byte and then a chroma byte.
    for (size_t i = 0; i < small.pixels.size(); i += 2) {
        small.pixels[i] = 16;      // Y black
        small.pixels[i + 1] = 128; // neutral chroma
    }
    test::TestFrame dst(32, 16);
    dst.Fill(1, 2, 3, 4);
    ASSERT_TRUE(processor->Yuv422ToBgra(&small.desc, dst.desc(), 77, 0));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Black with alpha 77 (0x4D) reads 0x4D000000. Untouched pixels keep Fill(1,2,3,4),
            // which reads 0x04030201.
            const uint32_t expected = (x < 8 && y < 4) ? 0x4D000000u : 0x04030201u;
            ASSERT_EQ(dst.Bgra(x, y), expected) << x << "," << y;
        }
    }
}

} // namespace
} // namespace veltrane
