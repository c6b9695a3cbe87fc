#include "render3d/BloomBrightener.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace veltrane {
namespace {

// The vector path holds U and delta at values past which every result saturates; any
// mistake in that shows up against the pixel-at-a-time path at some gain.
TEST(BloomBrightener, VectorPathMatchesThePixelPath) {
    const int32_t gains[] = {0,      1,      100,    255,     256,          257,
                             509,    511,    512,    1000,    130000,       131327,
                             131328, 131584, 153600, 1 << 20, (1 << 20) + 7};
    const uint32_t colours[] = {0x00FFFFFFu, 0x00804020u, 0x00000000u, 0x0001FF7Fu};
    std::mt19937 rng(5);
    for (const int32_t gain : gains) {
        for (const uint32_t colour : colours) {
            const BloomBrightener bloom(gain, colour);
            for (int width = 0; width < 20; ++width) {
                std::vector<unsigned char> pixels(4 * static_cast<size_t>(width));
                std::vector<unsigned char> blur(pixels.size());
                for (auto& v : pixels)
                    v = static_cast<unsigned char>(rng());
                for (size_t i = 0; i < blur.size(); ++i)
                    // Many dark blurs, where the split of U into 16-bit parts matters.
                    blur[i] = static_cast<unsigned char>(i % 3 == 0 ? rng() % 8 : rng());
                std::vector<unsigned char> expected = pixels;
                bloom.RowScalar(expected.data(), blur.data(), width);
                bloom.Row(pixels.data(), blur.data(), width);
                ASSERT_EQ(pixels, expected)
                    << "gain " << gain << " colour " << colour << " width " << width;
            }
        }
    }
}

TEST(BloomBrightener, ExhaustiveOverLumasAtTheHeldLimits) {
    // Every pair of grey levels for pixel and blur, at gains around the 16-bit split.
    for (const int32_t gain : {509, 131071, 131328, 1 << 20}) {
        const BloomBrightener bloom(gain, 0x00FFFFFFu);
        std::vector<unsigned char> pixels;
        std::vector<unsigned char> blur;
        for (int own = 0; own < 256; ++own) {
            for (int blurred = 0; blurred < 256; ++blurred) {
                const auto o = static_cast<unsigned char>(own);
                const auto b = static_cast<unsigned char>(blurred);
                pixels.insert(pixels.end(), {o, o, o, static_cast<unsigned char>(255 - own)});
                blur.insert(blur.end(), {b, b, b, 0});
            }
        }
        std::vector<unsigned char> expected = pixels;
        const auto width = static_cast<int32_t>(pixels.size() / 4);
        bloom.RowScalar(expected.data(), blur.data(), width);
        bloom.Row(pixels.data(), blur.data(), width);
        ASSERT_EQ(pixels, expected) << gain;
    }
}

TEST(BloomBrightener, GreyByHand) {
    // Luma of grey 100 is 99; with gain 509, U = 196 and each channel 100 + (97*255 >> 8).
    const BloomBrightener bloom(509, 0x00FFFFFFu);
    unsigned char pixel[4] = {100, 100, 100, 50};
    const unsigned char blur[4] = {100, 100, 100, 0};
    bloom.Row(pixel, blur, 1);
    EXPECT_EQ(pixel[0], 196);
    EXPECT_EQ(pixel[1], 196);
    EXPECT_EQ(pixel[2], 196);
    EXPECT_EQ(pixel[3], 196);
}

} // namespace
} // namespace veltrane
