// The glow's per-pixel rows: every processor variant against the generic code, byte for
// byte, over seeded random rows of every short width (so each vector loop runs its tail)
// and at odd byte offsets.
#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/KernelTestImage.h"
#include "imaging/kernels/ToneRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veltrane::ipp {
namespace {

// Binds one processor variant to its bloom and tone row functions, whose signatures match
// BloomRow_generic and ToneRow_generic; needsAvx2 decides in SetUp whether the test is skipped on
// processors without AVX2.
struct GlowRowVariant {
    const char* name;
    void (*bloom)(unsigned char*, const unsigned char*, int, const BloomRowParams&);
    void (*tone)(unsigned char*, int, const ToneRowTable&);
    bool needsAvx2;
};

// Each entry becomes a separate parameterised instance of every TEST_P below, and its name becomes
// the test-name suffix through the generator at the instantiation.
const GlowRowVariant kGlowRowVariants[] = {
    {"sse2", &BloomRow_sse2, &ToneRow_sse2, false},
    {"avx2", &BloomRow_avx2, &ToneRow_avx2, true},
    {"avx512", &BloomRow_avx512, &ToneRow_avx512, true},
};

class GlowRowVariantTest : public ::testing::TestWithParam<GlowRowVariant> {
protected:
    void SetUp() override {
        if (GetParam().needsAvx2 && !test::HasAvx2()) {
            GTEST_SKIP() << "no AVX2 on this processor";
        }
        // The AVX-512 entry is recognised only by its name string, so renaming it would drop this
        // second check and let it run after the AVX2 check alone.
        if (std::string(GetParam().name) == "avx512" && !CanRunKernelVariant(KernelAvx512)) {
            GTEST_SKIP() << "no AVX-512 on this processor";
        }
    }
};

// Gains around the vector path's 16-bit split and its held limits, and caps of every kind.
TEST_P(GlowRowVariantTest, BloomGivesTheGenericBytes) {
    // With four colours and widths 0 to 39 this gives 18 x 4 x 40 = 2880 cases, numbered by index
    // in the failure message.
    const int32_t gains[] = {0,    1,      100,    255,    256,    257,    509,    511,    512,
                             1000, 130000, 131327, 131328, 131584, 153600, 262143, 262144, 1 << 20};
    const uint32_t colours[] = {0x00FFFFFFu, 0x00804020u, 0x00000000u, 0x0001FF7Fu};
    // A fixed seed makes the rows, and so a reported case index, the same on every run.
    std::mt19937 random(17);
    int index = 0;
    for (const int32_t gain : gains) {
        for (const uint32_t colour : colours) {
            const BloomRowParams params = BloomRowParamsFor(gain, colour);
            for (int width = 0; width < 40; ++width, ++index) {
                // The offset is 1, 5 or 9, so the row never starts on a four-byte boundary. The
                // whole buffer is compared, including the bytes before the offset and the 8 bytes
                // after the row, so a variant that writes outside the row fails even when the row
                // itself is right.
                const size_t offset = 4 * (random() % 3) + 1; // rows at odd addresses
                std::vector<unsigned char> pixels(offset + 4 * size_t(width) + 8);
                std::vector<unsigned char> blur(pixels.size());
                for (size_t i = 0; i < pixels.size(); ++i) {
                    pixels[i] = static_cast<unsigned char>(random());
                    // Many dark blurs, where the split of U into 16-bit parts matters.
                    blur[i] = static_cast<unsigned char>(i % 3 == 0 ? random() % 8 : random());
                }
                // The expected bytes come from the generic kernel run on a copy of the same input,
                // so the test checks agreement with it, not fixed values.
                std::vector<unsigned char> expected = pixels;
                BloomRow_generic(expected.data() + offset, blur.data() + offset, width, params);
                GetParam().bloom(pixels.data() + offset, blur.data() + offset, width, params);
                ASSERT_EQ(pixels, expected) << "case " << index << ": gain " << gain << " colour "
                                            << colour << " width " << width;
            }
        }
    }
}

TEST_P(GlowRowVariantTest, BloomOverEveryPairOfGreys) {
    for (const int32_t gain : {509, 131071, 131328, 1 << 20}) {
        // The parameters are built directly rather than through BloomRowParamsFor, so these gains
        // reach the kernels exactly as written.
        const BloomRowParams params{gain, 255, 255, 255};
        std::vector<unsigned char> pixels;
        std::vector<unsigned char> blur;
        for (int own = 0; own < 256; ++own) {
            for (int blurred = 0; blurred < 256; ++blurred) {
                const auto o = static_cast<unsigned char>(own);
                const auto b = static_cast<unsigned char>(blurred);
                // All 65536 own and blurred grey pairs go into one row of width 65536. The alpha
                // varies with the own grey, so the alpha byte is checked as well.
                pixels.insert(pixels.end(), {o, o, o, static_cast<unsigned char>(255 - own)});
                blur.insert(blur.end(), {b, b, b, 0});
            }
        }
        std::vector<unsigned char> expected = pixels;
        const int width = int(pixels.size() / 4);
        BloomRow_generic(expected.data(), blur.data(), width, params);
        GetParam().bloom(pixels.data(), blur.data(), width, params);
        ASSERT_EQ(pixels, expected) << gain;
    }
}

// Tables with ordinary, negative, saturating and NaN values: the clamp and the truncation
// must treat every one as the generic code does.
ToneRowTable RandomToneTable(std::mt19937& random, int kind) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Fields not set below stay zero from the value-initialisation.
    ToneRowTable table{};
    // kind 1 gives a negative scale and a curve shifted down by 200. kind 2 gives weights up to 3.
    // kind 3 puts NaN and very large values into the curve.
    table.scale = kind == 1 ? -unit(random) : 1.3 * unit(random);
    for (double& w : table.weights) {
        w = kind == 2 ? 3.0 * unit(random) : double(float(255 / 356.0)) * unit(random);
    }
    for (int s = 0; s < kToneSums; ++s) {
        table.curve[s] = 400.0 * unit(random) - (kind == 1 ? 200.0 : 0.0);
        if (kind == 3 && s % 7 == 0) {
            table.curve[s] = std::numeric_limits<double>::quiet_NaN();
        }
        // This runs after the NaN step, so entries at multiples of 77 end up as plus or minus
        // 1e300 rather than NaN. For example, s = 0 gives 1e300 and s = 77 gives -1e300.
        if (kind == 3 && s % 11 == 0) {
            table.curve[s] = s % 2 == 0 ? 1e300 : -1e300;
        }
    }
    return table;
}

TEST_P(GlowRowVariantTest, ToneGivesTheGenericBytes) {
    std::mt19937 random(23);
    for (int index = 0; index < 200; ++index) {
        const ToneRowTable table = RandomToneTable(random, index % 4);
        // The first 100 cases cycle widths 0 to 39, reaching every vector tail. The rest draw
        // widths up to 299, for longer runs through the main loop.
        const int width = index < 100 ? index % 40 : int(random() % 300);
        const size_t offset = 4 * (random() % 3) + 3;
        std::vector<unsigned char> pixels(offset + 4 * size_t(width) + 8);
        for (auto& v : pixels) {
            v = static_cast<unsigned char>(random());
        }
        std::vector<unsigned char> expected = pixels;
        ToneRow_generic(expected.data() + offset, width, table);
        GetParam().tone(pixels.data() + offset, width, table);
        ASSERT_EQ(pixels, expected) << "case " << index << " width " << width;
    }
}

TEST_P(GlowRowVariantTest, ToneOverEverySum) {
    // 766 pixels cover every sum of blue, green and red, in two channel orders.
    std::mt19937 random(29);
    const ToneRowTable table = RandomToneTable(random, 0);
    std::vector<unsigned char> pixels;
    for (int s = 0; s < kToneSums; ++s) {
        // Blue takes up to 255 of the sum, green the next 255 and red the rest. For example, s =
        // 300 gives b 255, g 45, r 0. The second pixel puts the same channels in another order.
        const auto b = static_cast<unsigned char>(std::min(s, 255));
        const auto g = static_cast<unsigned char>(std::min(s - b, 255));
        const auto r = static_cast<unsigned char>(s - b - g);
        pixels.insert(pixels.end(), {b, g, r, static_cast<unsigned char>(s)});
        pixels.insert(pixels.end(), {r, b, g, static_cast<unsigned char>(255 - s % 256)});
    }
    std::vector<unsigned char> expected = pixels;
    const int width = int(pixels.size() / 4);
    ToneRow_generic(expected.data(), width, table);
    GetParam().tone(pixels.data(), width, table);
    ASSERT_EQ(pixels, expected);
}

// gtest needs each suffix to be unique and made only of letters, digits and underscores, which
// these names are.
INSTANTIATE_TEST_SUITE_P(Variants, GlowRowVariantTest, ::testing::ValuesIn(kGlowRowVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BloomRowTest, GenericGreyByHand) {
    // Luma of grey 100 is 99; with gain 509, U = 196 and each channel 100 + (97*255 >> 8).
    unsigned char pixel[4] = {100, 100, 100, 50};
    const unsigned char blur[4] = {100, 100, 100, 0};
    // The expected alpha is also 196, replacing the 50, so the generic bloom writes the alpha byte
    // too.
    BloomRow_generic(pixel, blur, 1, BloomRowParamsFor(509, 0x00FFFFFFu));
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 4),
              std::vector<unsigned char>({196, 196, 196, 196}));
}

TEST(BloomRowTest, ParamsHoldTheGainAndUnpackTheCaps) {
    struct Case {
        int32_t gain;
        uint32_t colour;
        BloomRowParams expected;
    };
    // Gains above 1 << 20 are held at 1 << 20 and negative gains become 0. In the colour, the byte
    // above the low three becomes capBlue, and the top byte is ignored.
    const Case cases[] = {
        {509, 0x00804020u, {509, 0x80, 0x40, 0x20}},
        {(1 << 20) + 7, 0xFF0001FFu, {1 << 20, 0x00, 0x01, 0xFF}}, // top byte ignored
        {-5, 0x00FFFFFFu, {0, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const BloomRowParams p = BloomRowParamsFor(c.gain, c.colour);
        EXPECT_EQ(p.gain, c.expected.gain) << c.gain;
        EXPECT_EQ(p.capBlue, c.expected.capBlue) << c.gain;
        EXPECT_EQ(p.capGreen, c.expected.capGreen) << c.gain;
        EXPECT_EQ(p.capRed, c.expected.capRed) << c.gain;
    }
}

TEST(ToneRowTest, GenericRowByHand) {
    // scale 0.5, weights 1, 2, 0 and a curve of 10 everywhere: blue 0.5 * 100 + 10 = 60,
    // green 0.5 * 200 + 20 = 120, red 0.5 * 50 + 0 = 25; alpha kept. White gives 127.5
    // plus the lifts, truncated: 137, 147, 127.
    ToneRowTable table{};
    table.scale = 0.5;
    table.weights[0] = 1.0;
    table.weights[1] = 2.0;
    table.weights[2] = 0.0;
    for (double& c : table.curve) {
        c = 10.0;
    }
    // The second pixel is white, which shows that the result is truncated toward zero rather than
    // rounded.
    unsigned char pixels[8] = {100, 200, 50, 7, 255, 255, 255, 9};
    ToneRow_generic(pixels, 2, table);
    const unsigned char expected[8] = {60, 120, 25, 7, 137, 147, 127, 9};
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 8),
              std::vector<unsigned char>(expected, expected + 8));
}

} // namespace
} // namespace veltrane::ipp
