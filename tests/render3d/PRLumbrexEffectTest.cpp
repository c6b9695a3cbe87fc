#include "render3d/PRLumbrexEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/MemoryAllocator.h"
#include "render3d/PixelImage.h"
#include "support/TestHost.h"

namespace veltrane {
namespace {

using test::Bgra;
using test::PixelImage;

const float kWhiteWeights[3] = {float(255 / 356.0), float(255 / 356.0), float(255 / 356.0)};

// The tone pass of `toneAmount` applied pixel by pixel through TonePixel.
void ToneByPixel(PixelImage& image, float toneAmount) {
    const float b = 0.6f * toneAmount;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Bgra p = image.At(x, y);
            unsigned char px[4] = {p.b, p.g, p.r, p.a};
            PRLumbrexEffect::TonePixel(px, px, kWhiteWeights, 1.0f - b, b, 0.6f, 0.8f, toneAmount);
            image.Set(x, y, {px[0], px[1], px[2], px[3]});
        }
    }
}

// A glow scene: pictures from the counting test host's memory.
class Glow : public ::testing::Test {
protected:
    Glow() : allocator(&host) {}
    ~Glow() override {
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
        EXPECT_EQ(host.memory().BadFrees(), 0);
    }
    test::TestHost host;
    MemoryAllocator allocator;
};

TEST_F(Glow, ZeroAmountsLeaveTheImageAndAllocateNothing) {
    PixelImage image(9, 7);
    image.Randomise(1);
    PixelImage before(9, 7);
    before.Randomise(1);
    for (const float bloom : {0.0f, -0.5f}) {
        PRLumbrexEffect glow(6, 0.0f, bloom, &allocator);
        glow.Apply(&image.view);
    }
    PRLumbrexEffect negativeTone(6, -1.0f, 0.0f, &allocator);
    negativeTone.Apply(&image.view);
    EXPECT_TRUE(image.SamePixels(before));
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST_F(Glow, ImagesItCannotWorkOnAreLeftAlone) {
    PRLumbrexEffect glow(2, 0.5f, 1.0f, &allocator);
    glow.Apply(nullptr);
    ImageBuffer empty;
    empty.width = 4;
    empty.height = 4;
    empty.bytesPerPixel = 4;
    glow.Apply(&empty);
    PixelImage threeBytes(4, 4);
    threeBytes.view.bytesPerPixel = 3;
    glow.Apply(&threeBytes.view);
    EXPECT_EQ(host.memory().Allocations(), 0);
}

TEST_F(Glow, TheSettingsKeepTheirOrder) {
    const PRLumbrexEffect glow(5, 0.25f, 0.75f, &allocator);
    EXPECT_EQ(glow.radius, 5);
    EXPECT_EQ(glow.toneAmount, 0.25f);
    EXPECT_EQ(glow.bloomAmount, 0.75f);
    EXPECT_EQ(glow.colour, 0x00FFFFFFu);
    EXPECT_EQ(glow.allocator, &allocator);
}

// Bloom 1 gives the strength 1.5 * sqrt(0.8) = 1.3416 and the gain k = trunc(509.8) = 509.
// On a uniform grey of 100 the blur is the image itself: luma S = 25500 >> 8 = 99,
// U = (99 * 509) >> 8 = 196, so each channel becomes min(255, 100 + (97 * 255 >> 8)) = 196,
// and alpha max(alpha, 196).
struct UniformCase {
    int width, height, radius;
};

class GlowUniform : public Glow, public ::testing::WithParamInterface<UniformCase> {};

TEST_P(GlowUniform, BrightensAUniformGreyByHand) {
    const UniformCase& c = GetParam();
    for (const uint8_t alpha : {uint8_t(50), uint8_t(250)}) {
        PixelImage image(c.width, c.height);
        image.FillWith({100, 100, 100, alpha});
        PRLumbrexEffect glow(c.radius, 0.0f, 1.0f, &allocator);
        glow.Apply(&image.view);
        const Bgra expected{196, 196, 196, std::max<uint8_t>(alpha, 196)};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(image.At(x, y), expected) << x << "," << y;
        EXPECT_TRUE(image.PaddingIntact());
    }
    EXPECT_EQ(host.memory().Allocations(), 6); // blur result, kernel and the work image, twice
}

// Small sizes take the edge-replicating path for the margins.
INSTANTIATE_TEST_SUITE_P(Sizes, GlowUniform,
                         ::testing::Values(UniformCase{1, 1, 0}, UniformCase{2, 2, 3},
                                           UniformCase{3, 7, 1}, UniformCase{4, 4, 6},
                                           UniformCase{5, 3, 2}, UniformCase{16, 12, 4},
                                           UniformCase{33, 20, 9}));

// ------------------------------------------------------------------------ reference bloom

// The bloom written out directly: the image placed in a work area with margins of the
// kernel's reach, margins replicated from the rectangle two pixels inside the image area
// (or from the image's own edge when that rectangle is empty), a tent column pass and a
// tent row pass rounded half up, then the per-pixel brightening.
class ReferenceBloom {
public:
    ReferenceBloom(const PixelImage& image, int radius, float bloomAmount)
        : w_(image.width()), h_(image.height()), n_(radius + 1), inset_(n_ / 2), size_w_(n_ + w_),
          size_h_(n_ + h_) {
        for (int i = 0; i < n_; ++i) {
            kernel_.push_back(i < (n_ + 1) / 2 ? i + 1 : kernel_[n_ - 1 - i]);
            sum_ += kernel_.back();
        }
        const float s = 1.5f * std::sqrt(bloomAmount * 0.8f);
        gain_ = int64_t(s * 380.0f);

        std::vector<Bgra> area(size_t(size_w_) * size_h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                At(area, x + inset_, y + inset_) = image.At(x, y);
        Replicate(area);
        std::vector<Bgra> down(area.size());
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                At(down, x + inset_, y + inset_) = Tap(area, x + inset_, y, 0, 1);
        Replicate(down);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                blur_.push_back(Tap(down, x, y + inset_, 1, 0));
    }

    Bgra Expected(const Bgra& p, int x, int y) const {
        const Bgra& q = blur_[size_t(y) * w_ + x];
        const int own = (76 * p.r + 149 * p.g + 30 * p.b) >> 8;
        const int64_t lift = (((76 * q.r + 149 * q.g + 30 * q.b) >> 8) * gain_) >> 8;
        auto channel = [&](int64_t v) {
            return uint8_t(own < lift ? std::min<int64_t>(255, v + (((lift - own) * 255) >> 8))
                                      : v);
        };
        return {channel(p.b), channel(p.g), channel(p.r),
                uint8_t(std::min<int64_t>(255, std::max<int64_t>(p.a, lift)))};
    }

private:
    Bgra& At(std::vector<Bgra>& v, int x, int y) { return v[size_t(y) * size_w_ + x]; }

    void Replicate(std::vector<Bgra>& v) {
        int lo = inset_ + 2;
        int hiX = size_w_ - 1 - lo;
        int hiY = size_h_ - 1 - lo;
        if (hiX < lo || hiY < lo) {
            lo = inset_;
            hiX = inset_ + w_ - 1;
            hiY = inset_ + h_ - 1;
        }
        const std::vector<Bgra> source = v;
        for (int y = 0; y < size_h_; ++y)
            for (int x = 0; x < size_w_; ++x)
                At(v, x, y) =
                    source[size_t(std::clamp(y, lo, hiY)) * size_w_ + std::clamp(x, lo, hiX)];
    }

    // n taps starting at (x, y) and stepping by (dx, dy).
    Bgra Tap(std::vector<Bgra>& v, int x, int y, int dx, int dy) {
        int b = 0, g = 0, r = 0;
        for (int j = 0; j < n_; ++j) {
            const Bgra& s = At(v, x + j * dx, y + j * dy);
            b += kernel_[j] * s.b;
            g += kernel_[j] * s.g;
            r += kernel_[j] * s.r;
        }
        auto round = [&](int total) { return uint8_t((total + sum_ / 2) / sum_); };
        return {round(b), round(g), round(r), 0};
    }

    int w_, h_, n_, inset_, size_w_, size_h_;
    std::vector<int> kernel_;
    int sum_ = 0;
    int64_t gain_ = 0;
    std::vector<Bgra> blur_;
};

struct BloomCase {
    int width, height, radius;
    float bloomAmount;
    uint32_t seed;
};

class GlowBloom : public Glow, public ::testing::WithParamInterface<BloomCase> {};

TEST_P(GlowBloom, MatchesTheBloomWrittenOut) {
    const BloomCase& c = GetParam();
    PixelImage image(c.width, c.height);
    image.Randomise(c.seed);
    // Dark stripes beside bright ones, so the blur brightens some pixels.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; x += 3)
            image.Set(x, y, {0, 0, 0, uint8_t(x * 7)});
    const ReferenceBloom reference(image, c.radius, c.bloomAmount);
    PixelImage before(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            before.Set(x, y, image.At(x, y));

    PRLumbrexEffect glow(c.radius, 0.0f, c.bloomAmount, &allocator);
    glow.Apply(&image.view);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(image.At(x, y), reference.Expected(before.At(x, y), x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, GlowBloom,
                         ::testing::Values(BloomCase{16, 12, 3, 1.0f, 1}, // even taps
                                           BloomCase{15, 9, 4, 0.6f, 2},  // odd taps
                                           BloomCase{12, 12, 0, 1.0f, 3}, // one tap
                                           BloomCase{5, 5, 2, 0.9f, 4},   // smallest inset fit
                                           BloomCase{3, 3, 1, 1.0f, 5},   // edge replication
                                           BloomCase{2, 7, 5, 0.8f, 6},
                                           BloomCase{40, 3, 11, 0.3f, 7},
                                           BloomCase{64, 48, 20, 1.0f, 8},
                                           BloomCase{21, 7, 1, 3.0f, 9},      // gain 883
                                           BloomCase{33, 9, 2, 400.0f, 10},   // gain 10196
                                           BloomCase{17, 6, 3, 1e12f, 11},    // gain held
                                           BloomCase{9, 400, 384, 1.0f, 12},  // 1920 lines
                                           BloomCase{70, 30, 432, 1.0f, 13}), // 2160 lines
                         [](const auto& info) {
                             const BloomCase& c = info.param;
                             // Appended piece by piece: GCC 12 misreports "lit" + string.
                             std::string name = "W";
                             name += std::to_string(c.width);
                             name += "H";
                             name += std::to_string(c.height);
                             name += "R";
                             name += std::to_string(c.radius);
                             name += "Seed";
                             name += std::to_string(c.seed);
                             return name;
                         });

TEST_F(Glow, OneTapAndALowGainOnlyRaiseAlphaInside) {
    // Bloom 0.2: strength 1.5 * sqrt(0.16) = 0.6, gain 228 < 256, so away from the two
    // replaced edge pixels the blur is the pixel itself and U = S * 228 >> 8 <= S.
    PixelImage image(12, 10);
    image.Randomise(11);
    PixelImage before(12, 10);
    before.Randomise(11);
    PRLumbrexEffect glow(0, 0.0f, 0.2f, &allocator);
    glow.Apply(&image.view);
    for (int y = 2; y <= 8; ++y) {
        for (int x = 2; x <= 10; ++x) {
            const Bgra p = before.At(x, y);
            const int lift = (((76 * p.r + 149 * p.g + 30 * p.b) >> 8) * 228) >> 8;
            ASSERT_EQ(image.At(x, y), (Bgra{p.b, p.g, p.r, uint8_t(std::max<int>(p.a, lift))}));
        }
    }
}

TEST_F(Glow, AlphaNeverFalls) {
    for (const float bloom : {0.0f, 0.3f, 1.0f}) {
        for (const float tone : {0.0f, 0.4f, 1.0f}) {
            PixelImage image(23, 17);
            image.Randomise(21);
            PixelImage before(23, 17);
            before.Randomise(21);
            PRLumbrexEffect glow(7, tone, bloom, &allocator);
            glow.Apply(&image.view);
            for (int y = 0; y < 17; ++y) {
                for (int x = 0; x < 23; ++x) {
                    ASSERT_GE(image.At(x, y).a, before.At(x, y).a);
                    if (bloom == 0.0f) {
                        ASSERT_EQ(image.At(x, y).a, before.At(x, y).a);
                    }
                }
            }
        }
    }
}

// The strength and the gain are single-precision values: s = 1.5f * sqrtf(0.8f * amount) and
// k = trunc(s * 380.0f) with the product rounded to float before the truncation. On a uniform
// grey of 100 (blur 100, luma S = 99) with alpha 0, U = (99 * k) >> 8; each channel becomes
// 100 + (((U - 99) * 255) >> 8) and alpha U.
struct GainCase {
    float bloomAmount;
    int gain;        // by the rule above
    uint8_t channel; // and alpha, which equals U here
};

class GlowGain : public Glow, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GlowGain, StrengthAndGainRoundToSinglePrecision) {
    const GainCase& c = GetParam();
    PixelImage image(5, 3);
    image.FillWith({100, 100, 100, 0});
    PRLumbrexEffect glow(2, 0.0f, c.bloomAmount, &allocator);
    glow.Apply(&image.view);
    const uint8_t v = c.channel;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(image.At(x, y), (Bgra{v, v, v, v})) << "gain " << c.gain;
}

INSTANTIATE_TEST_SUITE_P(
    NearWholeGains, GlowGain,
    ::testing::Values(
        // s = 0.899999976f; s * 380 = 341.99999 rounds to 342.0f, so k = 342 (341 in double):
        // U = 33858 >> 8 = 132, channels 100 + (33 * 255 >> 8) = 132.
        GainCase{0.45f, 342, 132},
        // 0.8f * 0.33029f = 0.264232010f (0.264231996 unrounded), sqrtf 0.514035046f,
        // s = 0.771052599f; s * 380 = 292.99999 rounds to 293.0f, so k = 293 (292 when any
        // step is kept in double): U = 29007 >> 8 = 113, channels 100 + (14 * 255 >> 8) = 113.
        GainCase{0.33029f, 293, 113}));

// ------------------------------------------------------------------------ bloom and tone

// With both amounts set, the result is the bloom alone followed by the tone alone. Row
// lengths of 52 and 28 bytes are not multiples of 16, so loops over 16-byte blocks run a tail.
// A row step of 43 bytes is not whole pixels: the tone's rows, stepped by whole pixels,
// drift behind the bloom's, and run into the padding before them.
TEST_F(Glow, BloomThenToneEqualsTheTwoPassesApart) {
    struct Shape {
        int width, height, padding;
    };
    for (const Shape& s : {Shape{13, 6, 4}, Shape{7, 9, 0}, Shape{9, 40, 7}}) {
        auto picture = [&](PixelImage& p) {
            p.Randomise(61);
            for (int y = 0; y < s.height; ++y) // dark columns, so the bloom brightens some
                for (int x = 0; x < s.width; x += 3)
                    p.Set(x, y, {0, 0, 0, 9});
        };
        PixelImage both(s.width, s.height, s.padding);
        picture(both);
        PRLumbrexEffect(3, 0.4f, 0.9f, &allocator).Apply(&both.view);

        PixelImage apart(s.width, s.height, s.padding);
        picture(apart);
        PRLumbrexEffect(3, 0.0f, 0.9f, &allocator).Apply(&apart.view);
        PRLumbrexEffect(3, 0.4f, 0.0f, &allocator).Apply(&apart.view);

        EXPECT_TRUE(both.SamePixels(apart)) << s.width << "x" << s.height;
        EXPECT_EQ(std::memcmp(both.view.data, apart.view.data,
                              size_t(both.view.rowBytes) * size_t(s.height)),
                  0)
            << "padding included, " << s.width << "x" << s.height;
        if (s.padding % 4 == 0) {
            EXPECT_TRUE(both.PaddingIntact());
        }
    }
}

// ------------------------------------------------------------------------ tone

// A black pixel has L = 0: each channel is trunc(255/356 * 0.5 * (1 + 0.8 * sin(e * 6.283))
// * 256 * 0.6e).
struct BlackCase {
    float toneAmount;
    uint8_t expected;
};

class GlowToneOfBlack : public ::testing::TestWithParam<BlackCase> {};

TEST_P(GlowToneOfBlack, FollowsTheCurveAtZeroBrightness) {
    const float e = GetParam().toneAmount;
    const float b = 0.6f * e;
    const double f = 0.5 * (1.0 + double(0.8f) * std::sin(double(e) * 3.1415 * 2.0)) * 256.0 * b;
    const auto byFormula = uint8_t(int(double(float(255 / 356.0)) * f));
    EXPECT_EQ(byFormula, GetParam().expected);

    PixelImage image(3, 2);
    image.FillWith({0, 0, 0, 77});
    PRLumbrexEffect glow(4, e, 0.0f, nullptr);
    glow.Apply(&image.view);
    const uint8_t v = GetParam().expected;
    EXPECT_EQ(image.At(2, 1), (Bgra{v, v, v, 77}));
}

INSTANTIATE_TEST_SUITE_P(Amounts, GlowToneOfBlack,
                         ::testing::Values(BlackCase{0.25f, 24},  // sin near 1: 0.9 * 38.4 * w
                                           BlackCase{0.5f, 27},   // sin near 0: 0.5 * 76.8 * w
                                           BlackCase{0.75f, 8},   // sin near -1: 0.1 * 115.2 * w
                                           BlackCase{1.0f, 55})); // 0.5 * 153.6 * w

TEST(GlowTone, ThePassEqualsTonePixelOverEveryBrightness) {
    // 766 pixels cover every sum of blue, green and red.
    for (const float tone : {0.05f, 0.5f, 1.0f, 3.0f}) {
        PixelImage image(766, 2);
        for (int s = 0; s < 766; ++s) {
            const uint8_t b = uint8_t(std::min(s, 255));
            const uint8_t g = uint8_t(std::min(s - b, 255));
            const uint8_t r = uint8_t(s - b - g);
            image.Set(s, 0, {b, g, r, uint8_t(s)});
            image.Set(s, 1, {r, b, g, uint8_t(255 - s % 256)});
        }
        PixelImage expected(766, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 766; ++x)
                expected.Set(x, y, image.At(x, y));
        ToneByPixel(expected, tone);
        PRLumbrexEffect glow(3, tone, 0.0f, nullptr);
        glow.Apply(&image.view);
        ASSERT_TRUE(image.SamePixels(expected)) << tone;
    }
}

TEST(GlowTone, TonePixelByHand) {
    // a = 1, b = 0: the curve is scaled by 0, so only a * v remains: the pixel itself.
    const unsigned char grey[4] = {10, 128, 250, 33};
    unsigned char out[4] = {};
    PRLumbrexEffect::TonePixel(grey, out, kWhiteWeights, 1.0f, 0.0f, 0.6f, 0.8f, 0.3f);
    EXPECT_EQ((Bgra{out[0], out[1], out[2], out[3]}), (Bgra{10, 128, 250, 33}));

    // Zero weights leave trunc(a * v): 0.4 * 250 = 100.0000015, 0.4 * 128 = 51.2, 0.4 * 10 = 4.
    const float none[3] = {0, 0, 0};
    PRLumbrexEffect::TonePixel(grey, out, none, 0.4f, 0.6f, 0.6f, 0.8f, 1.0f);
    EXPECT_EQ((Bgra{out[0], out[1], out[2], out[3]}), (Bgra{4, 51, 100, 33}));

    // White at tone 1: L = 765/768, sin(L * 28.9018 + 6.283) = -0.493, so
    // f = (0.5 * (1 - 0.8 * 0.493) + 0.996) * 153.6 = 199.5 and each channel is
    // trunc(0.4 * 255 + 0.716 * 199.5) = 244. src and dst may be the same pixel.
    unsigned char white[4] = {255, 255, 255, 255};
    PRLumbrexEffect::TonePixel(white, white, kWhiteWeights, 0.4f, 0.6f, 0.6f, 0.8f, 1.0f);
    EXPECT_EQ((Bgra{white[0], white[1], white[2], white[3]}), (Bgra{244, 244, 244, 255}));

    // Results past a byte saturate at 255.
    const float heavy[3] = {2.0f, 2.0f, 2.0f};
    PRLumbrexEffect::TonePixel(grey, out, heavy, 0.4f, 0.6f, 0.6f, 0.8f, 1.0f);
    EXPECT_EQ((Bgra{out[0], out[1], out[2], out[3]}), (Bgra{255, 255, 255, 33}));

    // Per-channel weights: red takes weights[0], blue weights[2].
    const unsigned char black[4] = {0, 0, 0, 0};
    const float redOnly[3] = {float(255 / 356.0), 0, 0};
    PRLumbrexEffect::TonePixel(black, out, redOnly, 0.4f, 0.6f, 0.6f, 0.8f, 1.0f);
    EXPECT_EQ((Bgra{out[0], out[1], out[2], out[3]}), (Bgra{0, 0, 55, 0}));
}

// ------------------------------------------------------------------------ failures

struct RefusalCase {
    int refused; // which allocation of Apply the host refuses: 1 blur result, 2 kernel,
                 // 3 the work image between the two filters
    bool toneRuns;
};

class GlowRefusal : public Glow, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GlowRefusal, LeavesTheImageAsTheFailureAllows) {
    PixelImage image(20, 14);
    image.Randomise(31);
    PixelImage expected(20, 14);
    expected.Randomise(31);
    if (GetParam().toneRuns)
        ToneByPixel(expected, 0.5f);

    host.memory().FailAllocation(GetParam().refused);
    PRLumbrexEffect glow(6, 0.5f, 1.0f, &allocator);
    glow.Apply(&image.view);
    EXPECT_EQ(host.memory().Refusals(), 1);
    EXPECT_TRUE(image.SamePixels(expected));
}

INSTANTIATE_TEST_SUITE_P(Steps, GlowRefusal,
                         ::testing::Values(RefusalCase{1, false}, RefusalCase{2, true},
                                           RefusalCase{3, true}));

TEST_F(Glow, PixelsThatAreNotPlainAreTonedButNotBloomed) {
    // Only formats 0 and 1 hold plain pixels for the imaging layer's copies and filters.
    for (const int format : {kFormatFirstByte, kFormatNoBorder}) {
        PixelImage image(12, 9);
        image.Randomise(43);
        image.view.format = format;
        PixelImage expected(12, 9);
        expected.Randomise(43);
        ToneByPixel(expected, 0.5f);
        PRLumbrexEffect(4, 0.5f, 1.0f, &allocator).Apply(&image.view);
        EXPECT_TRUE(image.SamePixels(expected)) << format;
    }
}

TEST_F(Glow, AKernelTheFiltersCannotSumDropsOnlyTheBloom) {
    // The two largest give tent sums near 2^60, and 255 times that overflows 64 bits:
    // wrapped, 1296370222 would pass the check and reach a kernel allocation whose byte
    // count no longer holds its taps.
    const int radii[] = {-1, 20000, 1296370222, INT32_MAX};
    for (const int radius : radii) {
        PixelImage image(10, 6);
        image.Randomise(41);
        PixelImage expected(10, 6);
        expected.Randomise(41);
        ToneByPixel(expected, 0.5f);
        PRLumbrexEffect glow(radius, 0.5f, 1.0f, &allocator);
        glow.Apply(&image.view);
        EXPECT_TRUE(image.SamePixels(expected)) << radius;
    }
    EXPECT_EQ(host.memory().Allocations(), static_cast<int>(std::size(radii))); // blur results
}

TEST_F(Glow, OneInstanceServesManyImages) {
    PRLumbrexEffect glow(3, 0.2f, 0.7f, &allocator);
    PixelImage first(9, 9);
    first.Randomise(51);
    PixelImage second(9, 9);
    second.Randomise(51);
    glow.Apply(&first.view);
    glow.Apply(&second.view);
    EXPECT_TRUE(first.SamePixels(second));
    EXPECT_EQ(host.memory().Allocations(), 6);
}

} // namespace
} // namespace veltrane
