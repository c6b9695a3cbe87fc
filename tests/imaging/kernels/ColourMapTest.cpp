// The renderer's colour map: the table is what every variant gives, and the affine form the
// vector code uses is only ever recorded when it reproduces the whole table.
#include "imaging/kernels/ColourMap.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/KernelTestImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace veltrane::ipp {
namespace {

// The brightness table of a factor, as the renderer builds it.
ColourMap BrightnessMap(double factor) {
    ColourMap map;
    for (int i = 0; i < 256; ++i) {
        map.table[i] = static_cast<unsigned char>(static_cast<int>(factor * i + 0.5) & 0xFF);
    }
    FitColourMap(map, factor);
    return map;
}

TEST(ColourMapTest, TheAffineFormIsRecordedOnlyWhenItGivesEveryEntry) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> factors(0.0, 1.0);
    int fitted = 0;
    for (int n = 0; n < 2000; ++n) {
        // Plain random factors, and ones that put some entry right on a rounding edge.
        const double factor = n % 2 == 0 ? factors(random) : (random() % 255 + 0.5) / 255.0;
        const ColourMap map = BrightnessMap(factor);
        if (!map.affine) {
            continue;
        }
        ++fitted;
        for (uint32_t v = 0; v < 256; ++v) {
            ASSERT_EQ((v * map.multiplier + map.offset) >> 24, map.table[v]) << factor << " " << v;
        }
    }
    // The vector path must actually be taken for ordinary lights.
    EXPECT_GT(fitted, 1900);
    // A table that no straight line gives, and slopes the lanes cannot hold, are refused.
    ColourMap zigzag;
    for (int i = 0; i < 256; ++i) {
        zigzag.table[i] = static_cast<unsigned char>(i % 2 == 0 ? i / 2 : i / 2 + 7);
    }
    FitColourMap(zigzag, 0.5);
    EXPECT_FALSE(zigzag.affine);
    for (const double factor : {-0.5, 1.0, 1.5, std::nan("")}) {
        EXPECT_FALSE(BrightnessMap(factor).affine) << factor;
    }
}

TEST(ColourMapTest, ColourBytesGoThroughTheTableAndAlphaIsCopied) {
    ColourMap map;
    for (int i = 0; i < 256; ++i) {
        map.table[i] = static_cast<unsigned char>(255 - i);
    }
    const unsigned char src[8] = {0, 1, 2, 3, 200, 100, 50, 25};
    unsigned char dst[8] = {};
    ASSERT_EQ(MapColour_8u_C4R_generic(src, 8, dst, 8, {2, 1}, map), ippStsNoErr);
    const unsigned char expected[8] = {255, 254, 253, 3, 55, 155, 205, 25};
    EXPECT_EQ(std::vector<unsigned char>(dst, dst + 8),
              std::vector<unsigned char>(expected, expected + 8));
    EXPECT_EQ(MapColour_8u_C4R_generic(nullptr, 8, dst, 8, {2, 1}, map), ippStsNullPtrErr);
    EXPECT_EQ(MapColour_8u_C4R_generic(src, 8, dst, 8, {0, 1}, map), ippStsSizeErr);
    EXPECT_EQ(MapColour_8u_C4R_generic(src, 4, dst, 8, {2, 1}, map), ippStsStepErr);
}

using MapFn = int (*)(const unsigned char*, int, unsigned char*, int, IppiSize, const ColourMap&);

// A variant against the generic code over random images of every short width, into another
// image and in place, for fitted and unfitted maps alike (and every fifth map a table no
// line gives).
void ExpectGenericBytes(MapFn variant) {
    std::mt19937 random(9);
    for (int n = 0; n < 300; ++n) {
        const double factor = n == 0 ? 1.5 : (random() % 100000) / 100000.0;
        ColourMap map = BrightnessMap(factor);
        if (n % 5 == 4) {
            for (int i = 0; i < 256; ++i) {
                map.table[i] = static_cast<unsigned char>(random());
            }
            FitColourMap(map, factor);
        }
        const int width = 1 + n % 37;
        const int height = 1 + n % 3;
        const int step = width * 4 + 4 * (n % 3);
        std::vector<unsigned char> src(size_t(step) * height);
        for (unsigned char& b : src) {
            b = static_cast<unsigned char>(random());
        }
        std::vector<unsigned char> expected(src.size(), 0x5A);
        std::vector<unsigned char> actual(src.size(), 0x5A);
        ASSERT_EQ(
            MapColour_8u_C4R_generic(src.data(), step, expected.data(), step, {width, height}, map),
            ippStsNoErr);
        ASSERT_EQ(variant(src.data(), step, actual.data(), step, {width, height}, map),
                  ippStsNoErr);
        ASSERT_EQ(actual, expected) << "case " << n << " width " << width;
        std::vector<unsigned char> inPlace = src;
        variant(inPlace.data(), step, inPlace.data(), step, {width, height}, map);
        MapColour_8u_C4R_generic(src.data(), step, src.data(), step, {width, height}, map);
        ASSERT_EQ(inPlace, src) << "in place, case " << n;
    }
}

TEST(ColourMapTest, TheAvx2VariantGivesTheGenericBytes) {
    if (!test::HasAvx2()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    ExpectGenericBytes(MapColour_8u_C4R_avx2);
}

TEST(ColourMapTest, TheAvx512VariantGivesTheGenericBytes) {
    if (!CanRunKernelVariant(KernelAvx512)) {
        GTEST_SKIP() << "no AVX-512 on this processor";
    }
    ExpectGenericBytes(MapColour_8u_C4R_avx512);
    // Its refusals are the generic code's.
    const ColourMap map = BrightnessMap(0.5);
    unsigned char pixels[8] = {};
    EXPECT_EQ(MapColour_8u_C4R_avx512(nullptr, 8, pixels, 8, {2, 1}, map), ippStsNullPtrErr);
    EXPECT_EQ(MapColour_8u_C4R_avx512(pixels, 8, pixels, 8, {2, 0}, map), ippStsSizeErr);
    EXPECT_EQ(MapColour_8u_C4R_avx512(pixels, 4, pixels, 8, {2, 1}, map), ippStsStepErr);
}

} // namespace
} // namespace veltrane::ipp
