// Every processor variant of the warp must give the generic code's bytes: seeded random
// pictures, quads, regions and sizes (odd widths, one-pixel pictures, padded rows,
// clipped and huge quads, raw coefficient matrices), each case rerunnable by its index.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/kernels/ColourMap.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/WarpTestImage.h"

namespace veltrane::ipp {
namespace {

using test::Picture;

using WarpFn = int (*)(const unsigned char*, IppiSize, int, IppiRect, unsigned char*, int, IppiRect,
                       const double[3][3], int);

struct WarpCase {
    int srcW, srcH, srcPad;
    IppiRect srcRoi;
    int dstW, dstH, dstPad;
    IppiRect dstRoi;
    double coeffs[3][3];
    int mode;
};

double Uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

int Between(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A quad around a random box: corners jittered, sometimes far out, sometimes mirrored.
void RandomQuad(std::mt19937& rng, int dstW, int dstH, double quad[4][2]) {
    const double reach = Between(rng, 0, 5) == 0 ? 40.0 : 1.0; // some quads dwarf the frame
    const double cx = Uniform(rng, -0.2, 1.2) * dstW, cy = Uniform(rng, -0.2, 1.2) * dstH;
    const double hw = Uniform(rng, 0.5, 0.8) * dstW * reach,
                 hh = Uniform(rng, 0.5, 0.8) * dstH * reach;
    const double base[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const bool mirrored = Between(rng, 0, 3) == 0;
    const bool whole = Between(rng, 0, 1) == 0; // snapped corners, as the renderer passes
    for (int k = 0; k < 4; ++k) {
        const int j = mirrored ? 3 - k : k;
        double x = cx + base[j][0] * hw + Uniform(rng, -0.3, 0.3) * hw;
        double y = cy + base[j][1] * hh + Uniform(rng, -0.3, 0.3) * hh;
        quad[k][0] = whole ? std::round(x) : x;
        quad[k][1] = whole ? std::round(y) : y;
    }
}

IppiRect RandomRoi(std::mt19937& rng, int w, int h) {
    if (Between(rng, 0, 2) != 0) {
        return {0, 0, w, h};
    }
    const int x = Between(rng, 0, w - 1), y = Between(rng, 0, h - 1);
    return {x, y, Between(rng, 1, w - x), Between(rng, 1, h - y)};
}

WarpCase MakeCase(unsigned index) {
    std::mt19937 rng(1000 + index);
    WarpCase c{};
    c.srcW = Between(rng, 0, 9) == 0 ? 1 : Between(rng, 1, 45);
    c.srcH = Between(rng, 0, 9) == 0 ? 1 : Between(rng, 1, 37);
    c.srcPad = 4 * Between(rng, 0, 3) + Between(rng, 0, 1) * 3;
    c.srcRoi = RandomRoi(rng, c.srcW, c.srcH);
    c.dstW = Between(rng, 1, 61);
    c.dstH = Between(rng, 1, 47);
    c.dstPad = 4 * Between(rng, 0, 2);
    c.dstRoi = RandomRoi(rng, c.dstW, c.dstH);
    c.mode = Between(rng, 0, 3) == 0 ? WarpLinear : (WarpLinear | WarpSmoothEdge);
    double quad[4][2];
    RandomQuad(rng, c.dstW, c.dstH, quad);
    const IppiRect& r = c.srcRoi;
    const bool raw = r.width < 2 || r.height < 2 || Between(rng, 0, 7) == 0 ||
                     ippiGetPerspectiveTransform(r, quad, c.coeffs) != ippStsNoErr;
    if (raw) {
        // A raw matrix: scaling and shear with a mild, sometimes strong, perspective row.
        const double m[3][3] = {{Uniform(rng, -3, 3), Uniform(rng, -1, 1), Uniform(rng, -10, 60)},
                                {Uniform(rng, -1, 1), Uniform(rng, -3, 3), Uniform(rng, -10, 50)},
                                {Uniform(rng, -0.02, 0.02), Uniform(rng, -0.02, 0.02), 1.0}};
        std::memcpy(c.coeffs, m, sizeof(m));
    }
    return c;
}

struct Outcome {
    int status;
    std::vector<unsigned char> bytes;
};

Outcome Run(WarpFn fn, const WarpCase& c, unsigned seed) {
    std::mt19937 rng(seed);
    Picture src(c.srcW, c.srcH, c.srcPad);
    src.FillRandom(rng);
    Picture dst(c.dstW, c.dstH, c.dstPad);
    dst.FillRandom(rng);
    const int status = fn(src.data(), {c.srcW, c.srcH}, src.step, c.srcRoi, dst.data(), dst.step,
                          c.dstRoi, c.coeffs, c.mode);
    return {status, dst.bytes};
}

void ExpectSameAsGeneric(WarpFn variant) {
    int drawn = 0;
    for (unsigned i = 0; i < 1500; ++i) {
        const WarpCase c = MakeCase(i);
        const Outcome want = Run(ippiWarpPerspective_8u_C4R_generic, c, i);
        const Outcome got = Run(variant, c, i);
        ASSERT_EQ(got.status, want.status) << "case " << i;
        ASSERT_TRUE(got.bytes == want.bytes) << "case " << i;
        drawn += want.status == ippStsNoErr;
    }
    EXPECT_GT(drawn, 1000);
}

TEST(WarpPerspectiveVariantsTest, Sse2MatchesGeneric) {
    ExpectSameAsGeneric(ippiWarpPerspective_8u_C4R_sse2);
}

TEST(WarpPerspectiveVariantsTest, Avx2MatchesGeneric) {
    if (!__builtin_cpu_supports("avx2")) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    ExpectSameAsGeneric(ippiWarpPerspective_8u_C4R_avx2);
}

bool HasAvx512() {
    return CanRunKernelVariant(KernelAvx512);
}

TEST(WarpPerspectiveVariantsTest, Avx512MatchesGeneric) {
    if (!HasAvx512()) {
        GTEST_SKIP() << "the processor has no AVX-512";
    }
    ExpectSameAsGeneric(ippiWarpPerspective_8u_C4R_avx512);
}

// The AVX-512 code without the byte permutes, which processors without VBMI run.
TEST(WarpPerspectiveVariantsTest, Avx512WithoutVbmiMatchesGeneric) {
    if (!HasAvx512()) {
        GTEST_SKIP() << "the processor has no AVX-512";
    }
    ExpectSameAsGeneric(ippiWarpPerspective_8u_C4R_avx512bw);
}

// Spans of every length up to a few vector steps, so that each masked tail length and each
// start position is met, on a mildly perspective quad over a picture with padded rows.
TEST(WarpPerspectiveVariantsTest, Avx512TailsMatchGeneric) {
    if (!HasAvx512()) {
        GTEST_SKIP() << "the processor has no AVX-512";
    }
    std::mt19937 rng(23);
    Picture src(29, 19, 8);
    src.FillRandom(rng);
    for (int width = 1; width <= 70; ++width) {
        Picture background(width + 3, 9, 4);
        background.FillRandom(rng);
        const double quad[4][2] = {{1.3, 0.2}, {width + 0.6, 1.1}, {width + 1.2, 8.4}, {0.4, 7.7}};
        double coeffs[3][3];
        ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 29, 19}, quad, coeffs), ippStsNoErr);
        Picture want = background;
        Picture got = background;
        const std::pair<WarpFn, Picture*> runs[] = {{ippiWarpPerspective_8u_C4R_generic, &want},
                                                    {ippiWarpPerspective_8u_C4R_avx512, &got}};
        for (const auto& [fn, dst] : runs) {
            ASSERT_EQ(fn(src.data(), {29, 19}, src.step, {0, 0, 29, 19}, dst->data(), dst->step,
                         {0, 0, width + 3, 9}, coeffs, WarpLinear | WarpSmoothEdge),
                      ippStsNoErr);
        }
        ASSERT_TRUE(got.bytes == want.bytes) << "width " << width;
    }
}

// Spans along the source rows, where the AVX-512 code picks footprints out of loaded
// windows: level trapezoids at scales from a third to three times the picture, mirrored
// or not, over regions that stop short of the picture's edges or reach them, and over
// pictures narrower than a window.
TEST(WarpPerspectiveVariantsTest, Avx512WindowsMatchGeneric) {
    if (!HasAvx512()) {
        GTEST_SKIP() << "the processor has no AVX-512";
    }
    struct Shape {
        int srcW, srcH;
        IppiRect roi;
        double scale;
        bool mirrored;
    };
    const Shape shapes[] = {
        {200, 30, {0, 0, 200, 30}, 1.0, false}, {200, 30, {0, 0, 200, 30}, 0.35, false},
        {200, 30, {7, 3, 150, 20}, 0.8, false}, {200, 30, {50, 0, 150, 30}, 1.7, true},
        {200, 30, {0, 0, 200, 30}, 3.0, false}, {20, 12, {0, 0, 20, 12}, 2.5, false},
        {33, 9, {1, 1, 32, 7}, 1.2, true},      {96, 54, {0, 0, 96, 54}, 1.05, false},
        {3, 9, {0, 0, 2, 9}, 4.0, false},       {64, 2, {0, 0, 64, 2}, 0.9, true},
    };
    std::mt19937 rng(41);
    for (size_t i = 0; i < std::size(shapes); ++i) {
        const Shape& s = shapes[i];
        Picture src(s.srcW, s.srcH, 4 * int(i % 3));
        src.FillRandom(rng);
        const double w = s.roi.width * s.scale, h = s.roi.height * s.scale + 3;
        Picture background(int(w) + 24, int(h) + 4, 0);
        background.FillRandom(rng);
        // Top edge a little narrower than the bottom: rows stay level, the scale varies.
        double quad[4][2] = {{6.25, 1.5}, {w + 3.5, 1.5}, {w + 9.75, h}, {2.0, h}};
        if (s.mirrored) {
            std::swap(quad[0], quad[1]);
            std::swap(quad[2], quad[3]);
        }
        double coeffs[3][3];
        ASSERT_EQ(ippiGetPerspectiveTransform(s.roi, quad, coeffs), ippStsNoErr) << "shape " << i;
        Picture want = background;
        Picture got = background;
        const std::pair<WarpFn, Picture*> runs[] = {{ippiWarpPerspective_8u_C4R_generic, &want},
                                                    {ippiWarpPerspective_8u_C4R_avx512, &got}};
        for (const auto& [fn, dst] : runs) {
            ASSERT_EQ(fn(src.data(), {s.srcW, s.srcH}, src.step, s.roi, dst->data(), dst->step,
                         {0, 0, background.width, background.height}, coeffs, WarpLinear),
                      ippStsNoErr);
        }
        ASSERT_TRUE(got.bytes == want.bytes) << "shape " << i;
    }
}

// A frame-sized warp with long rows exercises the vector loops far more than the small
// random cases.
TEST(WarpPerspectiveVariantsTest, LargeFrameMatchesGeneric) {
    std::mt19937 rng(5);
    Picture src(333, 201, 12);
    src.FillRandom(rng);
    Picture background(640, 360, 0);
    background.FillRandom(rng);
    const double quad[4][2] = {{37, 12}, {611, 40}, {590, 351}, {12, 330}};
    double coeffs[3][3];
    ASSERT_EQ(ippiGetPerspectiveTransform({0, 0, 333, 201}, quad, coeffs), ippStsNoErr);
    std::vector<WarpFn> variants = {ippiWarpPerspective_8u_C4R_generic,
                                    ippiWarpPerspective_8u_C4R_sse2};
    if (__builtin_cpu_supports("avx2")) {
        variants.push_back(ippiWarpPerspective_8u_C4R_avx2);
    }
    if (HasAvx512()) {
        variants.push_back(ippiWarpPerspective_8u_C4R_avx512);
        variants.push_back(ippiWarpPerspective_8u_C4R_avx512bw);
    }
    std::vector<std::vector<unsigned char>> results;
    for (WarpFn fn : variants) {
        Picture dst = background;
        ASSERT_EQ(fn(src.data(), {333, 201}, src.step, {0, 0, 333, 201}, dst.data(), dst.step,
                     {0, 0, 640, 360}, coeffs, WarpLinear | WarpSmoothEdge),
                  ippStsNoErr);
        results.push_back(dst.bytes);
    }
    for (size_t k = 1; k < results.size(); ++k) {
        EXPECT_TRUE(results[k] == results[0]) << "variant " << k;
    }
}

// The mapped warp reads every texel through the map: the same bytes as warping a mapped
// copy, for affine maps (the vector path) and others (the table), in every variant.
using MappedFn = int (*)(const unsigned char*, IppiSize, int, IppiRect, unsigned char*, int,
                         IppiRect, const double[3][3], int, const ColourMap&);

ColourMap MapFor(unsigned index) {
    ColourMap map;
    const double factor = (index % 97) / 97.0;
    for (int v = 0; v < 256; ++v) {
        // Every third case a table no straight line gives.
        map.table[v] =
            static_cast<unsigned char>(index % 3 == 0 ? (v * 7 + 3) & 0xFF : int(factor * v + 0.5));
    }
    FitColourMap(map, factor);
    return map;
}

Outcome RunMapped(MappedFn fn, const WarpCase& c, unsigned seed, const ColourMap& map) {
    std::mt19937 rng(seed);
    Picture src(c.srcW, c.srcH, c.srcPad);
    src.FillRandom(rng);
    Picture dst(c.dstW, c.dstH, c.dstPad);
    dst.FillRandom(rng);
    const int status = fn(src.data(), {c.srcW, c.srcH}, src.step, c.srcRoi, dst.data(), dst.step,
                          c.dstRoi, c.coeffs, c.mode, map);
    return {status, dst.bytes};
}

// The plain generic warp of a copy of the source mapped byte by byte.
Outcome RunOnMappedCopy(const WarpCase& c, unsigned seed, const ColourMap& map) {
    std::mt19937 rng(seed);
    Picture src(c.srcW, c.srcH, c.srcPad);
    src.FillRandom(rng);
    Picture dst(c.dstW, c.dstH, c.dstPad);
    dst.FillRandom(rng);
    for (int y = 0; y < c.srcH; ++y) {
        unsigned char* row = src.data() + ptrdiff_t(y) * src.step;
        for (int x = 0; x < c.srcW; ++x) {
            for (int k = 0; k < 3; ++k) {
                row[4 * x + k] = map.table[row[4 * x + k]];
            }
        }
    }
    const int status =
        ippiWarpPerspective_8u_C4R_generic(src.data(), {c.srcW, c.srcH}, src.step, c.srcRoi,
                                           dst.data(), dst.step, c.dstRoi, c.coeffs, c.mode);
    return {status, dst.bytes};
}

TEST(WarpPerspectiveVariantsTest, MappedWarpEqualsTheWarpOfAMappedCopy) {
    std::vector<MappedFn> variants = {ippiWarpPerspectiveMapped_8u_C4R_generic};
    if (HasAvx512()) {
        variants.push_back(ippiWarpPerspectiveMapped_8u_C4R_avx512);
        variants.push_back(ippiWarpPerspectiveMapped_8u_C4R_avx512bw);
    }
    int fitted = 0;
    for (unsigned i = 0; i < 600; ++i) {
        const WarpCase c = MakeCase(i);
        const ColourMap map = MapFor(i);
        fitted += map.affine;
        const Outcome want = RunOnMappedCopy(c, i, map);
        for (size_t v = 0; v < variants.size(); ++v) {
            const Outcome got = RunMapped(variants[v], c, i, map);
            ASSERT_EQ(got.status, want.status) << "case " << i << " variant " << v;
            ASSERT_TRUE(got.bytes == want.bytes) << "case " << i << " variant " << v;
        }
    }
    EXPECT_GT(fitted, 300); // the vector path ran
}

} // namespace
} // namespace veltrane::ipp
