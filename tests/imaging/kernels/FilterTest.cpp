/*
 * Tests the row and column filters over four-byte pixels whose fourth byte, alpha, must be left
 * alone. FilterProblem builds a seeded source with the margins the kernel reads, runs a filter
 * through a function pointer and computes each output byte from the definition: a flipped-kernel
 * sum, rounded division by the divisor, and clipping to 0..255. The generic code is checked
 * against that definition; its tent running sums are checked against its direct sum.
 * ReplicateProblem does the same for the column filter that clamps its rows into a short source.
 * Every vector variant must give the generic bytes, and every entry point must refuse bad
 * arguments without writing.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/Filter.h"
#include "imaging/kernels/FilterInternal.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/KernelTestImage.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

// Builds 1, 2, …, half and then the mirror of the first half. For n = 4, half = 2 gives {1,2,2,1};
// for n = 5, {1,2,3,2,1}. Each mirrored entry k[n-1-i] lies below half and is already filled.
std::vector<int> TentKernel(int n) {
    std::vector<int> k(static_cast<size_t>(n));
    const int half = (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
        k[size_t(i)] = i < half ? i + 1 : k[size_t(n - 1 - i)];
    }
    return k;
}

int Sum(const std::vector<int>& k) {
    int s = 0;
    for (int v : k) {
        s += v;
    }
    return s;
}

// One filter problem: a source with the margins the kernel reads (its roi at (left, top)),
// a destination, a kernel, an anchor and a divisor.
struct FilterProblem {
    bool column;
    int width;
    int height;
    std::vector<int> kernel;
    int anchor;
    int divisor;
    KernelTestImage src;
    KernelTestImage dst;

    // The source is kernel.size() - 1 pixels longer along the filter direction. The initialiser
    // reads the member kernel, not k, which works only because kernel is declared before src.
    FilterProblem(bool isColumn, int w, int h, std::vector<int> k, int a, int d, uint32_t seed)
        : column(isColumn), width(w), height(h), kernel(std::move(k)), anchor(a), divisor(d),
          src(w + (isColumn ? 0 : int(kernel.size()) - 1),
              h + (isColumn ? int(kernel.size()) - 1 : 0), 4, 12, seed),
          dst(w, h, 4, 8, seed + 1) {}

    // The roi starts anchor pixels into the source, so the kernel reaches anchor pixels before
    // each output and n-1-anchor after it.
    const unsigned char* SrcRoi() const { return column ? src.At(0, anchor) : src.At(anchor, 0); }

    int Run(FilterFn filter) {
        return filter(SrcRoi(), src.Step(), dst.Data(), dst.Step(), {width, height}, kernel.data(),
                      int(kernel.size()), anchor, divisor);
    }

    // The documented sum, straight from its definition.
    unsigned char Expected(int x, int y, int c) const {
        const int n = int(kernel.size());
        long long s = 0;
        for (int j = 0; j < n; ++j) {
            // j runs over the n source pixels from the roi position minus the anchor; the source's
            // own origin is already that far back.
            const int sx = column ? x : x + j; // relative to the source image's origin
            const int sy = column ? y + j : y;
            // The kernel is applied reversed: its last tap weighs the first source pixel read.
            s += (long long)kernel[size_t(n - 1 - j)] * src.At(sx, sy)[c];
        }
        if (s < 0) {
            return 0;
        }
        // Rounds half up. For {1,2,1} with divisor 4 over 10, 20, 30: s = 80 and q = (80 + 2) / 4
        // = 20; the 64-bit sum keeps large kernels from overflowing.
        const long long q = (s + divisor / 2) / divisor;
        return static_cast<unsigned char>(q > 255 ? 255 : q);
    }
};

// The generic public entry point for the direction, used as the reference by every other test.
FilterFn Public(bool column) {
    return column ? &ippiFilterColumn_8u_AC4R_generic : &ippiFilterRow_8u_AC4R_generic;
}

struct Shape {
    int width;
    int height;
};

// Widths around the vector and strip widths; one-pixel images; heights of 1 and 2 (the
// running sums' start-up).
const Shape kShapes[] = {{1, 1}, {1, 7},  {7, 1},  {2, 2},  {3, 5},
                         {9, 4}, {17, 3}, {67, 6}, {130, 3}};

// Tents of many lengths, then kernels that are not tents, so both the running-sum and the direct
// paths are exercised.
std::vector<std::vector<int>> Kernels() {
    std::vector<std::vector<int>> kernels;
    for (int n : {1, 2, 3, 4, 5, 8, 17, 40}) {
        kernels.push_back(TentKernel(n));
    }
    kernels.push_back({1, 1, 1});                      // box: not a tent
    kernels.push_back({-1, 4, -1});                    // sharpening: negative sums clip at 0
    kernels.push_back({1, 2, 3, 3, 1});                // almost a tent
    kernels.push_back({7});                            // single tap, brightening
    kernels.push_back({3, -8, 20, 5, 0, -2, 1, 9, 4}); // lopsided
    return kernels;
}

TEST(FilterTest, GenericMatchesTheDefinitionForEveryKernelShapeAndAnchor) {
    uint32_t seed = 100;
    for (const bool column : {true, false}) {
        for (const auto& kernel : Kernels()) {
            const int n = int(kernel.size());
            for (const int anchor : {0, n / 2, n - 1}) {
                // Uses the kernel's sum, or 1 if that is not positive, plus 2 when n is a multiple
                // of 3, so some divisors differ from the sum. For {-1,4,-1} the divisor is 2 + 2 =
                // 4.
                const int divisor = std::max(1, Sum(kernel)) + (n % 3 == 0 ? 2 : 0);
                for (const Shape shape : kShapes) {
                    FilterProblem p(column, shape.width, shape.height, kernel, anchor, divisor,
                                    seed += 2);
                    // Kept to check that alpha is untouched, since the destination starts with
                    // random bytes.
                    const KernelTestImage original = p.dst;
                    const auto before = p.dst.Bytes();
                    ASSERT_EQ(p.Run(Public(column)), ippStsNoErr);
                    for (int y = 0; y < shape.height; ++y) {
                        for (int x = 0; x < shape.width; ++x) {
                            for (int c = 0; c < 3; ++c) {
                                ASSERT_EQ(p.dst.At(x, y)[c], p.Expected(x, y, c))
                                    << (column ? "column" : "row") << " n " << n << " anchor "
                                    << anchor << " at " << x << "," << y << " channel " << c;
                            }
                            ASSERT_EQ(p.dst.At(x, y)[3], original.At(x, y)[3]) << "alpha";
                        }
                    }
                    // The filter must not write the destination's padding.
                    ASSERT_TRUE(p.dst.OutsideUnchanged(before, shape.width, shape.height));
                }
            }
        }
    }
}

TEST(FilterTest, TentRunningSumsEqualTheDirectSum) {
    // The glow's kernel for a 1080-line frame has 217 taps, anchored at 108.
    uint32_t seed = 300;
    for (const bool column : {true, false}) {
        for (const int n : {1, 2, 6, 7, 64, 217}) {
            const auto kernel = TentKernel(n);
            for (const Shape shape : {Shape{1, 1}, Shape{5, 2}, Shape{70, 9}, Shape{3, 40}}) {
                // Both problems take the same seed, so their sources and destinations start
                // identical; the seed advances only after both are built.
                FilterProblem tent(column, shape.width, shape.height, kernel, n / 2, Sum(kernel),
                                   seed);
                FilterProblem direct(column, shape.width, shape.height, kernel, n / 2, Sum(kernel),
                                     seed);
                seed += 2;
                const IppiSize roi{shape.width, shape.height};
                // Calls the internal tent and direct forms directly, so each path is tested
                // whether or not the public entry would choose it.
                if (column) {
                    FilterColumnTent_generic(tent.SrcRoi(), tent.src.Step(), tent.dst.Data(),
                                             tent.dst.Step(), roi, n, n / 2, Sum(kernel));
                    FilterColumnDirect_generic(direct.SrcRoi(), direct.src.Step(),
                                               direct.dst.Data(), direct.dst.Step(), roi,
                                               kernel.data(), n, n / 2, Sum(kernel));
                } else {
                    FilterRowTent_generic(tent.SrcRoi(), tent.src.Step(), tent.dst.Data(),
                                          tent.dst.Step(), roi, n, n / 2, Sum(kernel));
                    FilterRowDirect_generic(direct.SrcRoi(), direct.src.Step(), direct.dst.Data(),
                                            direct.dst.Step(), roi, kernel.data(), n, n / 2,
                                            Sum(kernel));
                }
                EXPECT_EQ(tent.dst.Bytes(), direct.dst.Bytes())
                    << (column ? "column" : "row") << " n " << n << " " << shape.width << "x"
                    << shape.height;
            }
        }
    }
}

TEST(FilterTest, RecognisesOnlyExactTents) {
    EXPECT_TRUE(IsTentKernel(TentKernel(1).data(), 1));
    EXPECT_TRUE(IsTentKernel(TentKernel(4).data(), 4));
    EXPECT_TRUE(IsTentKernel(TentKernel(217).data(), 217));
    // The test expects only tents that rise by one from 1 to be recognised, so a doubled tent, a
    // box and a near-tent all fall to the direct sum.
    const int scaled[] = {2, 4, 6, 4, 2};
    const int box[] = {1, 1, 1};
    const int lopsided[] = {1, 2, 3, 2, 2};
    EXPECT_FALSE(IsTentKernel(scaled, 5));
    EXPECT_FALSE(IsTentKernel(box, 3));
    EXPECT_FALSE(IsTentKernel(lopsided, 5));
}

// ------------------------------------------------------------ column filter over clamped rows

// A replicating column problem: a source of `rows` rows, the destination roi's first row at
// source row `roiTop` (which may lie outside it).
struct ReplicateProblem {
    int width;
    int height;
    int rows;
    int roiTop;
    std::vector<int> kernel;
    int anchor;
    int divisor;
    KernelTestImage src;
    KernelTestImage dst;

    ReplicateProblem(int w, int h, int r, int top, std::vector<int> k, int a, int d, uint32_t seed)
        : width(w), height(h), rows(r), roiTop(top), kernel(std::move(k)), anchor(a), divisor(d),
          src(w, r, 4, 12, seed), dst(w, h, 4, 8, seed + 1) {}

    int Run(FilterReplicateFn filter) {
        return filter(src.Data(), src.Step(), rows, dst.Data(), dst.Step(), {width, height}, roiTop,
                      kernel.data(), int(kernel.size()), anchor, divisor);
    }

    // The documented sum over rows clamped into the source.
    unsigned char Expected(int x, int y, int c) const {
        const int n = int(kernel.size());
        long long s = 0;
        for (int j = 0; j < n; ++j) {
            // Source rows are clamped. With roiTop -3, anchor 1 and y = 0, the first tap reads row
            // -4, which clamps to row 0.
            const int sy = std::clamp(roiTop + y - anchor + j, 0, rows - 1);
            s += (long long)kernel[size_t(n - 1 - j)] * src.At(x, sy)[c];
        }
        if (s < 0) {
            return 0;
        }
        const long long q = (s + divisor / 2) / divisor;
        return static_cast<unsigned char>(q > 255 ? 255 : q);
    }
};

TEST(FilterTest, ReplicatingColumnFilterReadsClampedRows) {
    // Sources shorter and taller than the reach, rois above, across and below them.
    struct Case {
        int rows, roiTop, height;
    };
    // Sources shorter and taller than the reach, with rois above, across and below them; the last
    // case sits 40 rows above its source.
    const Case cases[] = {{1, 0, 1},  {1, -3, 5}, {2, 4, 3},   {5, 0, 5},
                          {5, -2, 9}, {9, 3, 4},  {30, 6, 18}, {4, -40, 6}};
    uint32_t seed = 500;
    for (const auto& kernel : Kernels()) {
        const int n = int(kernel.size());
        for (const int anchor : {0, n / 2, n - 1}) {
            const int divisor = std::max(1, Sum(kernel)) + (n % 3 == 0 ? 2 : 0);
            for (const Case& c : cases) {
                for (const int width : {1, 3, 70}) {
                    ReplicateProblem p(width, c.height, c.rows, c.roiTop, kernel, anchor, divisor,
                                       seed += 2);
                    const KernelTestImage original = p.dst;
                    const auto before = p.dst.Bytes();
                    ASSERT_EQ(p.Run(&FilterColumnReplicate_8u_AC4R_generic), ippStsNoErr);
                    for (int y = 0; y < c.height; ++y) {
                        for (int x = 0; x < width; ++x) {
                            for (int ch = 0; ch < 3; ++ch) {
                                ASSERT_EQ(p.dst.At(x, y)[ch], p.Expected(x, y, ch))
                                    << "n " << n << " anchor " << anchor << " rows " << c.rows
                                    << " top " << c.roiTop << " at " << x << "," << y;
                            }
                            ASSERT_EQ(p.dst.At(x, y)[3], original.At(x, y)[3]) << "alpha";
                        }
                    }
                    ASSERT_TRUE(p.dst.OutsideUnchanged(before, width, c.height));
                }
            }
        }
    }
}

TEST(FilterTest, ReplicatingColumnFilterEqualsThePlainOneOverAReplicatedCopy) {
    // The glow's case: the 217-tap tent, the source the image's rows 2 .. h - 3.
    const auto kernel = TentKernel(217);
    // The source is the image's rows 2 to 37, 36 rows in all.
    const int w = 37, h = 40, first = 2, rows = h - 4;
    const KernelTestImage image(w, h, 4, 0, 61);
    KernelTestImage copy(w, h + 216, 4, 0, 0); // the image at row 108, its margins replicated
    // The copy row y holds image row clamp(y - 108, 2, 37): the source rows start at row 108 of
    // the copy, with 108 replicated rows above and below.
    for (int y = 0; y < copy.Height(); ++y) {
        const int from = std::clamp(y - 108, first, first + rows - 1);
        std::memcpy(copy.At(0, y), image.At(0, from), size_t(w) * 4);
    }
    KernelTestImage plain(w, h, 4, 0, 62);
    // Both destinations start from the same bytes, so untouched alpha compares equal too.
    KernelTestImage replicated = plain;
    ASSERT_EQ(ippiFilterColumn_8u_AC4R_generic(copy.At(0, 108), copy.Step(), plain.Data(),
                                               plain.Step(), {w, h}, kernel.data(), 217, 108,
                                               Sum(kernel)),
              ippStsNoErr);
    // roiTop = -first puts the destination's first row at image row 0. Output row y then reads
    // image row clamp(y + j - 108, 2, 37), the same rows the plain filter reads from the copy.
    ASSERT_EQ(FilterColumnReplicate_8u_AC4R(image.At(0, first), image.Step(), rows,
                                            replicated.Data(), replicated.Step(), {w, h}, -first,
                                            kernel.data(), 217, 108, Sum(kernel)),
              ippStsNoErr);
    EXPECT_EQ(replicated.Bytes(), plain.Bytes());
}

struct FilterVariant {
    const char* name;
    FilterFn column;
    FilterFn row;
    FilterReplicateFn columnReplicate;
    bool needsAvx2;
};

const FilterVariant kVariants[] = {
    {"sse2", &ippiFilterColumn_8u_AC4R_sse2, &ippiFilterRow_8u_AC4R_sse2,
     &FilterColumnReplicate_8u_AC4R_sse2, false},
    {"avx2", &ippiFilterColumn_8u_AC4R_avx2, &ippiFilterRow_8u_AC4R_avx2,
     &FilterColumnReplicate_8u_AC4R_avx2, true},
    {"avx512", &ippiFilterColumn_8u_AC4R_avx512, &ippiFilterRow_8u_AC4R_avx512,
     &FilterColumnReplicate_8u_AC4R_avx512, true},
};

class FilterVariantTest : public ::testing::TestWithParam<FilterVariant> {
protected:
    void SetUp() override {
        if (GetParam().needsAvx2 && !test::HasAvx2()) {
            GTEST_SKIP() << "no AVX2 on this processor";
        }
        // AVX-512 needs its own check beyond AVX2.
        if (std::string(GetParam().name) == "avx512" && !CanRunKernelVariant(KernelAvx512)) {
            GTEST_SKIP() << "no AVX-512 on this processor";
        }
    }
};

// The glow's tents: 217 taps for a 1080-line frame, whose sums the single-precision paths
// hold; 385 (1920 lines, portrait video) and 433 (2160 lines, 4K), whose sums reach 2^22 and
// take the wide paths; and nearly the longest tent the argument check lets through.
const int kGlowTaps[] = {217, 385, 433, 5791};

// Kernels of the random problems: every shape, the glow's tents, and a two-tap kernel whose
// sums pass 2^24 (not a tent: the direct sum).
std::vector<std::vector<int>> RandomKernels() {
    auto kernels = Kernels();
    kernels.push_back(TentKernel(64));
    kernels.push_back(TentKernel(101));
    for (const int n : kGlowTaps) {
        kernels.push_back(TentKernel(n));
    }
    kernels.push_back({1 << 20, 1 << 20});
    return kernels;
}

TEST_P(FilterVariantTest, GivesTheGenericBytes) {
    // Seeded random problems; a failure names its index so it can be rerun alone. A random
    // divisor up to twice the kernel's sum moves the sum bound across 2^22 for the
    // medium tents too.
    std::mt19937 random(2024);
    const auto kernels = RandomKernels();
    for (int index = 0; index < 300; ++index) {
        const bool column = index % 2 == 0;
        // kernels is indexed at random; the first 150 problems are at most 40 pixels wide and the
        // rest up to 300.
        const auto& kernel = kernels[random() % kernels.size()];
        const int n = int(kernel.size());
        const int width = 1 + int(random() % (index < 150 ? 40 : 300));
        const int height = 1 + int(random() % 24);
        const int anchor = int(random() % unsigned(n));
        // The divisor runs from 1 to twice the kernel's sum; std::max keeps the modulus at least
        // 1.
        const int divisor = 1 + int(random() % unsigned(std::max(1, 2 * Sum(kernel))));
        // Both problems take the same seed, so any difference in output comes from the filter
        // alone.
        FilterProblem expected(column, width, height, kernel, anchor, divisor, 1000 + index);
        FilterProblem actual(column, width, height, kernel, anchor, divisor, 1000 + index);
        ASSERT_EQ(expected.Run(Public(column)), ippStsNoErr);
        ASSERT_EQ(actual.Run(column ? GetParam().column : GetParam().row), ippStsNoErr);
        ASSERT_EQ(actual.dst.Bytes(), expected.dst.Bytes())
            << "problem " << index << ": " << (column ? "column" : "row") << " n " << n << " "
            << width << "x" << height << " anchor " << anchor << " divisor " << divisor;
    }
}

TEST_P(FilterVariantTest, GlowSizedTentGivesTheGenericBytes) {
    // A strip and a half wide, rows enough for every running-sum step, and the glow's own
    // anchor and divisor.
    for (const int n : kGlowTaps) {
        const auto kernel = TentKernel(n);
        for (const bool column : {true, false}) {
            // 777 pixels wide and 31 rows, using the glow's anchor n / 2 and the kernel's sum as
            // divisor.
            FilterProblem expected(column, 777, 31, kernel, n / 2, Sum(kernel), 77);
            FilterProblem actual(column, 777, 31, kernel, n / 2, Sum(kernel), 77);
            ASSERT_EQ(expected.Run(Public(column)), ippStsNoErr);
            ASSERT_EQ(actual.Run(column ? GetParam().column : GetParam().row), ippStsNoErr);
            EXPECT_EQ(actual.dst.Bytes(), expected.dst.Bytes())
                << (column ? "column" : "row") << " n " << n;
        }
        // 40 source rows with the roi two rows above them, so the replicating variant's clamped
        // start is covered too.
        ReplicateProblem expected(777, 31, 40, -2, kernel, n / 2, Sum(kernel), 78);
        ReplicateProblem actual(777, 31, 40, -2, kernel, n / 2, Sum(kernel), 78);
        ASSERT_EQ(expected.Run(&FilterColumnReplicate_8u_AC4R_generic), ippStsNoErr);
        ASSERT_EQ(actual.Run(GetParam().columnReplicate), ippStsNoErr);
        EXPECT_EQ(actual.dst.Bytes(), expected.dst.Bytes()) << "replicating column n " << n;
    }
}

TEST_P(FilterVariantTest, FlatImagesStayFlat) {
    // Every sum is then an exact multiple of the divisor, the case where a division by
    // an approximate reciprocal would fall one short.
    for (const int n : {3, 10, 217, 433, 5791}) {
        const auto kernel = TentKernel(n);
        for (int value = 0; value < 256; ++value) {
            for (const bool column : {true, false}) {
                // Seed 0 is fine because memset overwrites every source byte; the sum is then
                // value × Sum(kernel), an exact multiple of the divisor.
                FilterProblem p(column, 13, 3, kernel, n / 2, Sum(kernel), 0);
                for (int y = 0; y < p.src.Height(); ++y) {
                    std::memset(p.src.At(0, y), value, size_t(p.src.Width()) * 4);
                }
                ASSERT_EQ(p.Run(column ? GetParam().column : GetParam().row), ippStsNoErr);
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 13; ++x) {
                        // Only the first channel is checked, since every channel of the source
                        // holds the same value.
                        ASSERT_EQ(p.dst.At(x, y)[0], value) << "n " << n << " at " << x << "," << y
                                                            << (column ? " column" : " row");
                    }
                }
            }
        }
    }
}

TEST_P(FilterVariantTest, ReplicatingColumnGivesTheGenericBytes) {
    std::mt19937 random(4049);
    const auto kernels = RandomKernels();
    for (int index = 0; index < 200; ++index) {
        const auto& kernel = kernels[random() % kernels.size()];
        const int n = int(kernel.size());
        const int width = 1 + int(random() % (index < 100 ? 40 : 600));
        const int height = 1 + int(random() % 24);
        const int rows = 1 + int(random() % 30);
        // roiTop runs from -25 to 24, so rois start above, inside and below sources of 1 to 30
        // rows.
        const int roiTop = int(random() % 50) - 25;
        const int anchor = int(random() % unsigned(n));
        const int divisor = 1 + int(random() % unsigned(std::max(1, 2 * Sum(kernel))));
        ReplicateProblem expected(width, height, rows, roiTop, kernel, anchor, divisor,
                                  3000 + index);
        ReplicateProblem actual(width, height, rows, roiTop, kernel, anchor, divisor, 3000 + index);
        ASSERT_EQ(expected.Run(&FilterColumnReplicate_8u_AC4R_generic), ippStsNoErr);
        ASSERT_EQ(actual.Run(GetParam().columnReplicate), ippStsNoErr);
        ASSERT_EQ(actual.dst.Bytes(), expected.dst.Bytes())
            << "problem " << index << ": n " << n << " " << width << "x" << height << " rows "
            << rows << " top " << roiTop << " anchor " << anchor << " divisor " << divisor;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FilterVariantTest, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// One bad call: which pointers are null, the roi, the source step, the tap count, the anchor, and
// the status expected.
struct BadFilterCase {
    const char* what;
    bool nullSrc;
    bool nullDst;
    bool nullKernel;
    IppiSize roi;
    int srcStep;
    int kernelSize;
    int anchor;
    int divisor;
    int status;
};

TEST(FilterTest, RefusesBadArgumentsWithoutWriting) {
    // Two taps of 2^30 give a weight sum past 2^31, which each filter must refuse as a kernel
    // error.
    const int big[] = {1 << 30, 1 << 30, 1};
    const BadFilterCase cases[] = {
        {"null src", true, false, false, {4, 4}, 64, 3, 1, 4, ippStsNullPtrErr},
        {"null dst", false, true, false, {4, 4}, 64, 3, 1, 4, ippStsNullPtrErr},
        {"null kernel", false, false, true, {4, 4}, 64, 3, 1, 4, ippStsNullPtrErr},
        {"no width", false, false, false, {0, 4}, 64, 3, 1, 4, ippStsSizeErr},
        {"no height", false, false, false, {4, 0}, 64, 3, 1, 4, ippStsSizeErr},
        {"short step", false, false, false, {4, 4}, 15, 3, 1, 4, ippStsStepErr},
        {"no taps", false, false, false, {4, 4}, 64, 0, 0, 4, ippStsKernelErr},
        {"anchor below", false, false, false, {4, 4}, 64, 3, -1, 4, ippStsAnchorErr},
        {"anchor beyond", false, false, false, {4, 4}, 64, 3, 3, 4, ippStsAnchorErr},
        {"zero divisor", false, false, false, {4, 4}, 64, 3, 1, 0, ippStsDivisorErr},
        {"negative divisor", false, false, false, {4, 4}, 64, 3, 1, -4, ippStsDivisorErr},
    };
    // The roi pointer src.At(4,4) leaves room for the kernel's margins, and a 64-byte step fits
    // the 16-pixel source; a step of 15 does not fit a 4-pixel row.
    KernelTestImage src(16, 16, 4, 0, 90);
    const int kernel[] = {1, 2, 1};
    const std::pair<FilterFn, const char*> filters[] = {
        {&ippiFilterColumn_8u_AC4R_generic, "column generic"},
        {&ippiFilterRow_8u_AC4R_generic, "row generic"},
        {&ippiFilterColumn_8u_AC4R_sse2, "column sse2"},
        {&ippiFilterRow_8u_AC4R_sse2, "row sse2"},
        {&ippiFilterColumn_8u_AC4R_avx2, "column avx2"},
        {&ippiFilterRow_8u_AC4R_avx2, "row avx2"},
    };
    for (const auto& [filter, name] : filters) {
        // AVX2 entries are skipped on processors without AVX2.
        if (std::string(name).find("avx2") != std::string::npos && !test::HasAvx2()) {
            continue;
        }
        // A fresh destination for each filter, snapshot before any call, so a write by any refused
        // call shows at the end.
        KernelTestImage dst(4, 4, 4, 0, 91);
        const auto before = dst.Bytes();
        for (const BadFilterCase& c : cases) {
            EXPECT_EQ(filter(c.nullSrc ? nullptr : src.At(4, 4), c.srcStep,
                             c.nullDst ? nullptr : dst.Data(), dst.Step(), c.roi,
                             c.nullKernel ? nullptr : kernel, c.kernelSize, c.anchor, c.divisor),
                      c.status)
                << name << ": " << c.what;
        }
        // Coefficients so large that a sum could pass 2^31.
        EXPECT_EQ(filter(src.At(4, 4), src.Step(), dst.Data(), dst.Step(), {4, 4}, big, 3, 1, 1),
                  ippStsKernelErr)
            << name;
        EXPECT_EQ(dst.Bytes(), before) << name;
    }
}

TEST(FilterTest, ReplicatingColumnFilterRefusesBadArgumentsWithoutWriting) {
    KernelTestImage src(16, 16, 4, 0, 92);
    const int kernel[] = {1, 2, 1};
    const int big[] = {1 << 30, 1 << 30, 1};
    const std::pair<FilterReplicateFn, const char*> filters[] = {
        {&FilterColumnReplicate_8u_AC4R_generic, "generic"},
        {&FilterColumnReplicate_8u_AC4R_sse2, "sse2"},
        {&FilterColumnReplicate_8u_AC4R_avx2, "avx2"},
    };
    for (const auto& [filter, name] : filters) {
        if (std::string(name) == "avx2" && !test::HasAvx2()) {
            continue;
        }
        KernelTestImage dst(4, 4, 4, 0, 93);
        const auto before = dst.Bytes();
        const auto run = [&](const unsigned char* s, int step, int rows, unsigned char* d,
                             IppiSize roi, const int* k, int anchor, int divisor) {
            // Every call uses three taps and roiTop 0, so each case changes only the argument it
            // names.
            return filter(s, step, rows, d, dst.Step(), roi, 0, k, 3, anchor, divisor);
        };
        EXPECT_EQ(run(nullptr, 64, 4, dst.Data(), {4, 4}, kernel, 1, 4), ippStsNullPtrErr) << name;
        EXPECT_EQ(run(src.Data(), 64, 4, nullptr, {4, 4}, kernel, 1, 4), ippStsNullPtrErr) << name;
        EXPECT_EQ(run(src.Data(), 64, 4, dst.Data(), {4, 4}, nullptr, 1, 4), ippStsNullPtrErr)
            << name;
        // A source of zero or negative rows is refused as a size error.
        EXPECT_EQ(run(src.Data(), 64, 0, dst.Data(), {4, 4}, kernel, 1, 4), ippStsSizeErr) << name;
        EXPECT_EQ(run(src.Data(), 64, -3, dst.Data(), {4, 4}, kernel, 1, 4), ippStsSizeErr) << name;
        EXPECT_EQ(run(src.Data(), 64, 4, dst.Data(), {0, 4}, kernel, 1, 4), ippStsSizeErr) << name;
        EXPECT_EQ(run(src.Data(), 15, 4, dst.Data(), {4, 4}, kernel, 1, 4), ippStsStepErr) << name;
        // Anchor 3 lies past the last of three taps.
        EXPECT_EQ(run(src.Data(), 64, 4, dst.Data(), {4, 4}, kernel, 3, 4), ippStsAnchorErr)
            << name;
        EXPECT_EQ(run(src.Data(), 64, 4, dst.Data(), {4, 4}, kernel, 1, 0), ippStsDivisorErr)
            << name;
        EXPECT_EQ(run(src.Data(), 64, 4, dst.Data(), {4, 4}, big, 1, 1), ippStsKernelErr) << name;
        EXPECT_EQ(dst.Bytes(), before) << name;
    }
}

} // namespace
} // namespace veltrane::ipp
