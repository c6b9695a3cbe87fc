/*
 * Runs the same tests over the generic, SSE2 and AVX2 copies of 4-byte-pixel rectangles. A
 * parameterised fixture skips the AVX2 variant on processors without it. Each variant must copy
 * exactly the rectangle, across widths that straddle its vector loop steps and rows with padding.
 * It must also refuse bad pointers, sizes and steps without writing.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/Copy.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelTestImage.h"

namespace veltrane::ipp {
namespace {

using test::KernelTestImage;

using CopyFunction = int (*)(const unsigned char*, int, unsigned char*, int, IppiSize);

// One variant under test; needsAvx2 makes SetUp skip it on processors without AVX2.
struct CopyVariant {
    const char* name;
    CopyFunction copy;
    bool needsAvx2;
};

const CopyVariant kCopyVariants[] = {
    {"generic", &ippiCopy_8u_C4R_generic, false},
    {"sse2", &ippiCopy_8u_C4R_sse2, false},
    {"avx2", &ippiCopy_8u_C4R_avx2, true},
};

class CopyVariantTest : public ::testing::TestWithParam<CopyVariant> {
protected:
    void SetUp() override {
        if (GetParam().needsAvx2 && !test::HasAvx2()) {
            GTEST_SKIP() << "no AVX2 on this processor";
        }
    }
};

TEST_P(CopyVariantTest, CopiesTheRectangleAndNothingElse) {
    // Widths around the 4-, 8- and 32-pixel steps of the vector loops; padded rows.
    const IppiSize sizes[] = {{1, 1},  {3, 2},  {4, 5},  {7, 3},  {8, 1},
                              {31, 4}, {33, 3}, {64, 2}, {67, 5}, {129, 3}};
    uint32_t seed = 1;
    for (const IppiSize size : sizes) {
        for (const int pad : {0, 4, 13}) {
            const KernelTestImage src(size.width, size.height, 4, pad, seed++);
            // The destination's padding differs from the source's, so the two steps always differ
            // and a variant that mixed them up would fail.
            KernelTestImage dst(size.width, size.height, 4, 2 * pad + 8, seed++);
            const auto before = dst.Bytes();
            ASSERT_EQ(GetParam().copy(src.Data(), src.Step(), dst.Data(), dst.Step(), size),
                      ippStsNoErr);
            EXPECT_TRUE(dst.SameArea(src, size.width, size.height))
                << size.width << "x" << size.height << " pad " << pad;
            // Bytes past each row's width and below the last row keep their snapshot values.
            EXPECT_TRUE(dst.OutsideUnchanged(before, size.width, size.height));
        }
    }
}

TEST_P(CopyVariantTest, RefusesBadArgumentsWithoutWriting) {
    const KernelTestImage src(8, 4, 4, 0, 7);
    KernelTestImage dst(8, 4, 4, 0, 8);
    const auto before = dst.Bytes();
    const CopyFunction copy = GetParam().copy;
    EXPECT_EQ(copy(nullptr, src.Step(), dst.Data(), dst.Step(), {8, 4}), ippStsNullPtrErr);
    EXPECT_EQ(copy(src.Data(), src.Step(), nullptr, dst.Step(), {8, 4}), ippStsNullPtrErr);
    EXPECT_EQ(copy(src.Data(), src.Step(), dst.Data(), dst.Step(), {0, 4}), ippStsSizeErr);
    EXPECT_EQ(copy(src.Data(), src.Step(), dst.Data(), dst.Step(), {8, -1}), ippStsSizeErr);
    // A step of 31 is shorter than an 8-pixel row's 32 bytes, and a negative step is refused as
    // well.
    EXPECT_EQ(copy(src.Data(), 31, dst.Data(), dst.Step(), {8, 4}), ippStsStepErr);
    EXPECT_EQ(copy(src.Data(), src.Step(), dst.Data(), -32, {8, 4}), ippStsStepErr);
    EXPECT_EQ(dst.Bytes(), before);
}

// Test names take the variant's name, so a failure reads, for example,
// Variants/CopyVariantTest.CopiesTheRectangleAndNothingElse/avx2.
INSTANTIATE_TEST_SUITE_P(Variants, CopyVariantTest, ::testing::ValuesIn(kCopyVariants),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltrane::ipp
